// Draws the fallback tool-bar icons shipped in src/app/icons (used when the
// desktop's icon theme lacks a name). Build and run by hand:
//   g++ -std=c++20 -fPIC draw_icons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_icons
//   QT_QPA_PLATFORM=offscreen /tmp/draw_icons ../../src/app/icons
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {
// Colours shared by all the icons.
const QColor ink(40, 50, 70), paper(250, 250, 245), blue(50, 110, 200), red(200, 40, 40),
    green(40, 150, 60), yellow(230, 180, 40), grey(120, 120, 120);

// A sheet whose top-right corner is cut 7 pixels each way, ink outline on paper; several icons
// build on it.
void page(QPainter &p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 7, r.top());
    path.lineTo(r.right(), r.top() + 7);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(ink, 2));
    p.setBrush(paper);
    p.drawPath(path);
}

// A blue body with a paper label over the top 40% and a grey shutter over the bottom 35%; for the
// 24x24 disk at (4, 4) the label is 14 by 9.6 and the shutter 10 wide from y 19.6, 7.4 high.
void disk(QPainter &p, QRectF r)
{
    p.setPen(QPen(ink, 2));
    p.setBrush(blue);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(paper);
    p.drawRect(QRectF(r.left() + 5, r.top() + 1, r.width() - 10, r.height() * 0.4));
    p.setBrush(grey);
    p.drawRect(QRectF(r.left() + 7, r.bottom() - r.height() * 0.35, r.width() - 14, r.height() * 0.35 - 1));
}

// The right arrow mirrors the left one about x = 16: every x becomes 32 - x, so 26 becomes 6 and 8
// becomes 24.
void arrow(QPainter &p, bool left)
{
    p.setPen(QPen(blue, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (left) {
        path.moveTo(26, 24);
        path.cubicTo(26, 10, 14, 8, 8, 14);
        p.drawPath(path);
        p.drawPolyline(QPolygonF({{6, 6}, {7, 15}, {16, 15}}));
    } else {
        path.moveTo(6, 24);
        path.cubicTo(6, 10, 18, 8, 24, 14);
        p.drawPath(path);
        p.drawPolyline(QPolygonF({{26, 6}, {25, 15}, {16, 15}}));
    }
}

// The handle starts at 0.7r along the diagonal, about r divided by the square root of 2, which is
// the rim of the circle; for edit-find (centre 13, radius 8) it runs from 18.6 to 28.2.
void lens(QPainter &p, QPointF c, double r)
{
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(c, r, r);
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.9, r * 1.9));
}
} // namespace

int main(int argc, char **argv)
{
    // A GUI application object must exist before painting and fonts can be used; icons go to the
    // folder given as the first argument, else the current folder.
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? argv[1] : ".");
    // Each name becomes the file name name.png, and its function paints on a 32x32 canvas.
    const std::pair<const char *, std::function<void(QPainter &)>> icons[] = {
        {"document-new", [](QPainter &p) {
             page(p, {6, 3, 20, 26});
             p.setPen(QPen(yellow, 3));
             p.drawLine(22, 20, 22, 30);
             p.drawLine(17, 25, 27, 25);
         }},
        {"document-open", [](QPainter &p) {
             p.setPen(QPen(ink, 2));
             p.setBrush(yellow.darker(110));
             p.drawRect(QRectF(3, 8, 24, 19));
             p.setBrush(yellow);
             p.drawPolygon(QPolygonF({{3, 27}, {9, 14}, {30, 14}, {27, 27}}));
         }},
        {"document-save", [](QPainter &p) { disk(p, {4, 4, 24, 24}); }},
        {"document-save-all", [](QPainter &p) {
             disk(p, {9, 2, 20, 20});
             disk(p, {3, 10, 20, 20});
         }},
        {"edit-cut", [](QPainter &p) {
             p.setPen(QPen(ink, 2.5));
             p.drawLine(10, 4, 21, 21);
             p.drawLine(22, 4, 11, 21);
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(red, 2.5));
             p.drawEllipse(QPointF(9, 25), 4.5, 4.5);
             p.drawEllipse(QPointF(23, 25), 4.5, 4.5);
         }},
        {"edit-copy", [](QPainter &p) {
             page(p, {3, 3, 17, 21});
             page(p, {12, 9, 17, 21});
         }},
        {"edit-paste", [](QPainter &p) {
             p.setPen(QPen(ink, 2));
             p.setBrush(QColor(170, 120, 70));
             p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
             p.setBrush(grey);
             p.drawRect(QRectF(10, 2, 8, 5));
             page(p, {13, 12, 16, 18});
         }},
        {"edit-undo", [](QPainter &p) { arrow(p, true); }},
        {"edit-redo", [](QPainter &p) { arrow(p, false); }},
        {"edit-find", [](QPainter &p) { lens(p, {13, 13}, 8); }},
        {"edit-find-replace", [](QPainter &p) {
             page(p, {3, 2, 18, 24});
             lens(p, {19, 18}, 6);
         }},
        {"go-jump", [](QPainter &p) {
             page(p, {4, 3, 18, 26});
             p.setPen(QPen(green, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawLine(12, 17, 28, 17);
             p.drawPolyline(QPolygonF({{22, 11}, {28, 17}, {22, 23}}));
         }},
        {"format-show-special", [](QPainter &p) {
             // setPixelSize replaces the point size given to the constructor, so the pilcrow is 26
             // pixels high whatever the screen's resolution.
             QFont f("DejaVu Sans", 22, QFont::Bold);
             f.setPixelSize(26);
             p.setFont(f);
             p.setPen(blue);
             p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("\u00B6"));
         }},
        {"media-record", [](QPainter &p) {
             p.setPen(QPen(red.darker(130), 2));
             p.setBrush(red);
             p.drawEllipse(QPointF(16, 16), 10, 10);
         }},
        {"media-playback-stop", [](QPainter &p) {
             p.setPen(QPen(ink, 2));
             p.setBrush(QColor(70, 80, 100));
             p.drawRect(QRectF(7, 7, 18, 18));
         }},
        {"media-playback-start", [](QPainter &p) {
             p.setPen(QPen(green.darker(130), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(green);
             p.drawPolygon(QPolygonF({{9, 5}, {27, 16}, {9, 27}}));
         }},
        {"preferences-system", [](QPainter &p) {
             p.setPen(QPen(ink, 2));
             p.setBrush(grey.lighter(130));
             QPainterPath gear;
             // Each tooth is drawn about the centre: translate, rotate by i times 45 degrees, then
             // save and restore, so the turns don't add up across the eight teeth. The teeth span
             // radii 8 to 14, and the body of radius 9 drawn afterwards covers their inner ends.
             for (int i = 0; i < 8; ++i) {
                 p.save();
                 p.translate(16, 16);
                 p.rotate(i * 45);
                 p.drawRect(QRectF(-3, -14, 6, 6));
                 p.restore();
             }
             p.drawEllipse(QPointF(16, 16), 9, 9);
             p.setBrush(paper);
             p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
         }},
        {"tarvel", [](QPainter &p) {
             page(p, {5, 2, 22, 28});
             p.setPen(QPen(blue, 2));
             for (int y = 10; y <= 24; y += 4)
                 p.drawLine(9, y, y == 24 ? 17 : 23, y);
             p.setPen(QPen(red, 2));
             p.drawLine(9, 6, 15, 6);
         }},
    };
    for (const auto &[name, draw] : icons) {
        // Every icon starts as a transparent 32x32 image with antialiasing; end() finishes the
        // painting before the image is written out.
        QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        p.end();
        img.save(out.filePath(QString::fromLatin1(name) + ".png"));
    }
    return 0;
}
