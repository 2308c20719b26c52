// SPDX-License-Identifier: MIT
// The pictures after one and after two clicks on Draw, pixel for pixel as
// kept in tests/gui/reference: every build draws exactly these, with the
// hardware's or the software extended type, on x86-64 and on ARM64.
#include "RunningProgram.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <string>

namespace {

std::string Hex(QRgb colour) { return QString::number(colour & 0xFFFFFF, 16).rightJustified(6, '0').toStdString(); }

// Success when the picture is the reference to the byte; else the differing
// pixels. A changed picture is written beside the test, named after the
// reference, for a look or to become the new reference.
testing::AssertionResult MatchesReference(const QImage& picture, const QString& referenceName)
{
    const QString referencePath = QDir(MORVANE_REFERENCE_PICTURES).filePath(referenceName);
    const QImage reference = QImage(referencePath).convertToFormat(picture.format());
    if (reference.size() == picture.size()) {
        bool same = true;
        for (int row = 0; row < picture.height() && same; ++row)
            same = std::equal(picture.constScanLine(row), picture.constScanLine(row) + picture.bytesPerLine(),
                              reference.constScanLine(row));
        if (same)
            return testing::AssertionSuccess();
    }

    testing::AssertionResult text = testing::AssertionFailure();
    const QString writtenPath = QDir::current().absoluteFilePath(referenceName);
    picture.save(writtenPath);
    text << "the picture differs from " << referencePath.toStdString() << "; it is written to "
         << writtenPath.toStdString() << "\n";
    if (reference.size() != picture.size()) {
        text << "size " << picture.width() << "x" << picture.height() << ", reference " << reference.width() << "x"
             << reference.height();
        return text;
    }
    int count = 0;
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column) {
            const QRgb drawn = picture.pixel(column, row), kept = reference.pixel(column, row);
            if (drawn == kept)
                continue;
            if (++count <= 40)
                text << "  " << column << "," << row << ": " << Hex(drawn) << " instead of " << Hex(kept) << "\n";
        }
    text << count << " pixels differ";
    return text;
}

using ReferencePicture = RunningProgram;

TEST_F(ReferencePicture, AfterOneAndAfterTwoClicks)
{
    Click(Control_Panel->Button1);
    EXPECT_TRUE(MatchesReference(Toolkit::Image(Picture()), "one-click.png"));
    Click(Control_Panel->Button1);
    EXPECT_TRUE(MatchesReference(Toolkit::Image(Picture()), "two-clicks.png"));
}

}  // namespace
