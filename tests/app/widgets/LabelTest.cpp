/*
 * Checks by measuring and by painting that monospaced digits keep the text after a number from
 * moving as the number changes.
 */
#include "app/widgets/Label.h"

#include <QImage>

#include <gtest/gtest.h>

namespace wrenly {
namespace {

/// The rightmost column of the label's picture that holds any ink.
int inkEnd(Label& label) {
    // Both labels are painted at their own preferred size, so that the columns found can be
    // compared.
    label.resize(label.sizeHint());
    const QImage picture = label.grab().toImage();
    for (int x = picture.width() - 1; x >= 0; --x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return x;
        }
    }
    // A label that painted nothing gives -1, which the check against half the width rejects.
    return -1;
}

TEST(Label, MonospacedDigitsKeepWhatFollowsANumberInPlace) {
    const auto label = [](const QString& number, bool monospaced) {
        auto made = std::make_unique<Label>("Encrypting attachment… " + number + "%", TextStyle::callout);
        made->setMonospacedDigits(monospaced);
        return made;
    };
    // Digits that are equally wide anyway would make the test pass without monospacing, so the
    // font is checked first.
    ASSERT_NE(label("11", false)->sizeHint().width(), label("88", false)->sizeHint().width())
        << "The font's own digits are as wide as each other, so this shows nothing.";

    const auto ones = label("11", true);
    const auto eights = label("88", true);
    EXPECT_EQ(ones->sizeHint().width(), eights->sizeHint().width());
    EXPECT_EQ(inkEnd(*ones), inkEnd(*eights));
    EXPECT_GT(inkEnd(*ones), ones->sizeHint().width() / 2);
}

} // namespace
} // namespace wrenly
