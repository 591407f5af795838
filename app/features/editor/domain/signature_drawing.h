#pragma once
// The strokes of the signature pad: how they are painted, and the transparent PNG made
// of them.
#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSizeF>

class QPainter;

namespace zarn::editor {

using SignatureStroke = QList<QPointF>;

inline constexpr quint32 kSignatureInk = 0xFF14284B;

// Paints the strokes in drawing order: a one-point stroke is a dot of radius 1.6, a longer
// one a 3.2-pixel path with round caps and joins.
void paintSignatureStrokes(QPainter& painter, const QList<SignatureStroke>& strokes);

// The box the PNG covers: all points grown by 10 on every side, kept inside the pad.
QRectF signatureBox(const QList<SignatureStroke>& strokes, QSizeF pad);
// The PNG's pixel size for a box: three times it, rounded up, each side within 1..4000.
QSize signaturePixelSize(const QRectF& box);

// The strokes as a transparent PNG at three times the pad's resolution; empty without
// strokes or with an empty pad.
QByteArray signaturePng(const QList<SignatureStroke>& strokes, QSizeF pad);

}  // namespace zarn::editor
