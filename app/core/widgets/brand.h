#pragma once
// The product's logo and word mark, shipped as pictures inside App.
#include <QImage>
#include <QWidget>

namespace zarn {

// A picture drawn at a fixed size (a picture that cannot be loaded leaves the space empty).
class AssetPicture : public QWidget {
  Q_OBJECT
public:
  AssetPicture(const QString& resourcePath, QSize size, QWidget* parent = nullptr);
  bool pictureLoaded() const { return !image_.isNull(); }
  QSize sizeHint() const override { return size_; }

protected:
  void paintEvent(QPaintEvent*) override;
  QImage image_;
  QSize size_;
};

// "assets/images/logo.png", size x size, labelled "Zarn".
class ZarnLogo : public AssetPicture {
  Q_OBJECT
public:
  explicit ZarnLogo(int size, QWidget* parent = nullptr);
};

// "assets/images/wordmark.png" at the given height, labelled "Zarn".
class ZarnWordmark : public AssetPicture {
  Q_OBJECT
public:
  explicit ZarnWordmark(int height, QWidget* parent = nullptr);
};

}  // namespace zarn
