/*
 * Paints printouts onto a paged device: either a whole map level on one page through MapPainter,
 * or record tables laid out row by row with page breaks. Both open a QPainter on the device and
 * return the number of pages painted, or 0 when the painter cannot begin. The table printer keeps
 * a running y position and page number that its lambdas share. Each page break paints the footer
 * of the page being left before the device moves on, and the footer of the last page is painted
 * after all tables.
 */
#include "Printing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Diku/DikuFile.h"
#include "Diku/RoomLayout.h"
#include "ModelText.h"
#include "map/MapPainter.h"

namespace Quorvane {

namespace {

// The map is drawn the way the window draws it, in the screen's pixels, so that its labels print at
// the size they show; at twice the pixels per inch, so that lines and letters stay sharp on paper.
constexpr int MapDotsPerInch = 96;

// Save and restore keep the 8-point font and black pen from leaking into the caller's drawing. The
// text is aligned to the bottom of the whole page, inside the band that FooterHeight keeps free.
void PaintFooter(QPainter& p, const QRect& page, const QString& title, int pageNumber)
{
    p.save();
    QFont font = p.font();
    font.setPointSizeF(8);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(page, Qt::AlignBottom | Qt::AlignHCenter,
               QStringLiteral("%1 - page %2").arg(title).arg(pageNumber));
    p.restore();
}

// Two lines of the same 8-point footer font, measured for the device so the height is in device
// units. Table rows stop above this band.
int FooterHeight(QPainter& p)
{
    QFont font = p.font();
    font.setPointSizeF(8);
    return QFontMetrics(font, p.device()).height() * 2;
}

} // namespace

int PrintMap(QPagedPaintDevice& device, const Diku::RoomLayout& layout, int level, const QString& title)
{
    QPainter p;
    if (!p.begin(&device))
        return 0;
    // The page as the atlas draws it, the whole level fitted to the paper with its title and
    // legend, in units of a screen pixel so that text has its screen size on paper.
    const double toDevice = double(device.logicalDpiX()) / MapDotsPerInch;
    // Example: a 600 dpi printer gives toDevice = 600 / 96 = 6.25, so a page 4800 dots wide is
    // handed to PaintPage as 768 units wide.
    p.scale(toDevice, toDevice);
    MapPainter::Options options;
    options.level = level;
    MapPainter::PaintPage(p, layout, level, QRectF(0, 0, device.width() / toDevice, device.height() / toDevice),
                          title, options);
    p.end();
    return 1;
}

int PrintRecordTables(QPagedPaintDevice& device, const QString& title, const std::vector<RecordTable>& tables)
{
    QPainter p;
    if (!p.begin(&device))
        return 0;
    const QRect page(0, 0, device.width(), device.height());
    QFont body = p.font();
    body.setPointSizeF(10);
    QFont bold = body;
    bold.setBold(true);
    QFont heading = bold;
    heading.setPointSizeF(12);
    // Metrics are taken for the device, so heights and widths are in printer dots rather than
    // screen pixels.
    const QFontMetrics bodyMetrics(body, &device);
    const QFontMetrics headingMetrics(heading, &device);
    // A row is 1.25 body lines in integer arithmetic; a line height of 40 gives 40 * 5 / 4 = 50.
    const int rowHeight = bodyMetrics.height() * 5 / 4;
    const int headingHeight = headingMetrics.height() * 2;
    const int bottom = page.bottom() - FooterHeight(p);
    // Pad is the width of one digit, kept on each side of the number column.
    const int pad = bodyMetrics.horizontalAdvance(QLatin1Char('0'));

    int pageNumber = 1;
    int y = page.top();
    // pageNumber counts the pages started, so after the last table it is the total that is
    // returned.
    auto newPage = [&] {
        PaintFooter(p, page, title, pageNumber);
        device.newPage();
        ++pageNumber;
        y = page.top();
    };

    for (const RecordTable& table : tables) {
        const int count = table.file ? table.file->Count() : 0;
        // Example: widest vnum 60 units and pad 10 give numberWidth 80. Numbers are right-aligned
        // to end at left + 70, and names start at left + 80.
        int numberWidth = QFontMetrics(bold, &device).horizontalAdvance(QStringLiteral("Number"));
        for (int i = 0; i < count; ++i)
            numberWidth =
                std::max(numberWidth, bodyMetrics.horizontalAdvance(QString::number(table.file->At(i)->GetVnum())));
        numberWidth += 2 * pad;
        const int nameLeft = page.left() + numberWidth;
        const int nameWidth = page.right() - nameLeft;

        // Draws at the current y and advances it, then resets the font to body so the rows that
        // follow, also after a page break, use the body font.
        auto columnHeads = [&] {
            p.setFont(bold);
            p.drawText(QRect(page.left(), y, numberWidth - pad, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("Number"));
            p.drawText(QRect(nameLeft, y, nameWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Name"));
            y += rowHeight;
            p.drawLine(page.left(), y, page.right(), y);
            p.setFont(body);
        };
        // A heading never stands alone at the foot of a page.
        if (y != page.top() && y + headingHeight + 2 * rowHeight > bottom)
            newPage();
        p.setFont(heading);
        p.drawText(QRect(page.left(), y, page.width(), headingHeight), Qt::AlignLeft | Qt::AlignBottom,
                   table.heading);
        y += headingHeight;
        columnHeads();
        // An empty table still gets its heading and column heads, followed by a single placeholder
        // row.
        if (count == 0) {
            p.drawText(QRect(nameLeft, y, nameWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("(none)"));
            y += rowHeight;
        }
        for (int i = 0; i < count; ++i) {
            // A row that would cross into the footer band starts a new page, and the column heads
            // are repeated there before the row.
            if (y + rowHeight > bottom) {
                newPage();
                columnHeads();
            }
            const Diku::DikuItem* record = table.file->At(i);
            p.drawText(QRect(page.left(), y, numberWidth - pad, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(record->GetVnum()));
            p.drawText(QRect(nameLeft, y, nameWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       bodyMetrics.elidedText(FromModel(record->NameRef()), Qt::ElideRight, nameWidth));
            y += rowHeight;
        }
    }
    PaintFooter(p, page, title, pageNumber);
    p.end();
    return pageNumber;
}

} // namespace Quorvane
