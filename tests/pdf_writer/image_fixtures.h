#pragma once
// Small pictures made in code for the writer's tests.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <jpeglib.h>

namespace zarn::test {

// A picture whose top half is `top` and bottom half `bottom`.
inline QImage twoTone(int w, int h, const QColor& top, const QColor& bottom,
                      QImage::Format format = QImage::Format_RGB32) {
  QImage img(w, h, format);
  img.fill(bottom);
  QPainter p(&img);
  p.fillRect(0, 0, w, h / 2, top);
  return img;
}

inline QByteArray encode(const QImage& img, const char* format, int quality = 90) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, format, quality);
  return bytes;
}

// A CMYK JPEG in the Adobe convention (inverted samples, APP14 marker), every pixel
// carrying the given ink amounts (0 = no ink, 255 = full ink).
inline QByteArray cmykJpeg(int w, int h, int c, int m, int y, int k) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, JCS_CMYK);
  cinfo.write_Adobe_marker = TRUE;
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(size_t(w) * 4);
  for (int x = 0; x < w; ++x) {
    row[size_t(x) * 4 + 0] = static_cast<unsigned char>(255 - c);
    row[size_t(x) * 4 + 1] = static_cast<unsigned char>(255 - m);
    row[size_t(x) * 4 + 2] = static_cast<unsigned char>(255 - y);
    row[size_t(x) * 4 + 3] = static_cast<unsigned char>(255 - k);
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
  jpeg_destroy_compress(&cinfo);
  free(out);
  return bytes;
}

// True when two colours differ by at most `tolerance` in every channel.
inline bool near(const QColor& a, const QColor& b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace zarn::test
