/*
 * Tests the password form by itself, without the application around it. The fixture fills in the
 * three fields and collects in submitted what the form hands to its callback. Submitting takes a
 * long enough password, an equal confirmation, a hint that does not give it away, the ticked box
 * and a form that is not busy, and the tests withhold these in turn.
 */
#include "app/shell/forms/NewPasswordForm.h"
#include "tests/app/shell/ShellFixture.h"

#include <QCheckBox>

namespace wrenly {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Pair;

class NewPasswordFormTest : public testing::Test {
protected:
    NewPasswordFormTest() { form.show(); }

    void fillIn(const QString& newPassword, const QString& confirmation, const QString& newHint) {
        password.setText(newPassword);
        confirm.setText(confirmation);
        hint.setText(newHint);
    }

    void acknowledge() { form.findChild<QCheckBox*>()->setChecked(true); }

    // Declared before the form, whose callback writes to it, so that it is made first and
    // destroyed last.
    std::vector<std::pair<QString, QString>> submitted;
    NewPasswordForm form{"Go",
                         [this](const QString& chosen, const QString& clue) { submitted.emplace_back(chosen, clue); }};
    const QList<QLineEdit*> fields = form.findChildren<QLineEdit*>();
    // The fields are told apart by their order in the form alone, so moving one there changes what
    // these names refer to.
    QLineEdit& password = *fields.at(0);
    QLineEdit& confirm = *fields.at(1);
    QLineEdit& hint = *fields.at(2);
};

TEST_F(NewPasswordFormTest, EachRuleHasItsMessageAndHoldsTheButtonBack) {
    const QString tooShort = "At least 10 characters";
    const QString mismatch = "Passwords don't match.";
    const QString telling = "The hint must not contain the password.";
    // Length counts letters as read: "abcdefghe" with U+0301 has ten code units but nine letters,
    // and is too short. Case matters in the confirmation, where "k" is not "K", but not in the
    // hint, where "ABCDEFGHIJk1" gives the password away. A hint with nine of the ten letters
    // passes. In the last case é is one character in one field and two in the other, and still
    // matches. An empty confirmation shows no mismatch, yet holds the button back.
    const struct {
        QString password, confirm, hint;
        QStringList messages;
        bool enabled;
    } cases[] = {
        {"", "", "anything", {}, false},
        {"", "a", "", {mismatch}, false},
        {"abcdefghi", "abcdefghi", "", {tooShort}, false},
        {"abcdefghe\u0301", "abcdefghe\u0301", "", {tooShort}, false},
        {"abcdefghij", "", "", {"Weak"}, false},
        {"abcdefghij", "abcdefghij", "abcdefghi", {"Weak"}, true},
        {"abcdefghijk", "abcdefghijK", "", {"Fair", mismatch}, false},
        {"abcdefghijK1", "abcdefghijK1", "It is ABCDEFGHIJk1!", {"Good", telling}, false},
        {"abcdefghijklmK1\u00E9", "abcdefghijklmK1e\u0301", "", {"Strong"}, true},
    };
    const QStringList allMessages{tooShort, mismatch, telling, "Weak", "Fair", "Good", "Strong"};

    // Ticked once for all cases, so that only the fields decide about the button.
    acknowledge();
    for (const auto& each : cases) {
        SCOPED_TRACE((each.password + '/' + each.confirm).toStdString());
        fillIn(each.password, each.confirm, each.hint);
        QStringList messages = shownTexts(form);
        // The shown texts include captions such as "Go", so only the known messages are kept, in
        // the order shown.
        messages.removeIf([&](const QString& text) { return !allMessages.contains(text); });
        EXPECT_EQ(messages, each.messages);
        EXPECT_EQ(button(form, "Go").isEnabled(), each.enabled);
    }
}

TEST_F(NewPasswordFormTest, ReturnSubmitsUntrimmedOnceAcknowledgedAndNotBusy) {
    fillIn(" long enough ", " long enough ", " clue ");
    // Two tries with one condition missing each: first the box is unticked, then the form is busy.
    // The empty list below covers both.
    QTest::keyClick(&hint, Qt::Key_Return);
    acknowledge();
    form.setBusy(true);
    QTest::keyClick(&hint, Qt::Key_Return);
    EXPECT_TRUE(submitted.empty());

    form.setBusy(false);
    QTest::keyClick(&confirm, Qt::Key_Return);
    EXPECT_THAT(submitted, ElementsAre(Pair(" long enough ", " clue ")));
    EXPECT_EQ(password.text(), " long enough ");
}

TEST_F(NewPasswordFormTest, ASuggestionIsRevealedAndConfirmed) {
    click(form, "Suggest a strong password");
    acknowledge();

    EXPECT_EQ(password.displayText().size(), 23);
    // The displayed text equals the real one only when the field is revealed, so this shows both
    // that and the filled confirmation, which itself stays masked.
    EXPECT_EQ(password.displayText(), confirm.text());
    EXPECT_NE(confirm.displayText(), confirm.text());
    // QLineEdit drops this hint when its echo mode becomes Normal, so a revealed password needs it
    // set again.
    EXPECT_TRUE(password.inputMethodHints().testFlag(Qt::ImhSensitiveData));
    EXPECT_THAT(shownTexts(form), Contains("Strong"));
    EXPECT_TRUE(form.canSubmit());

    click(form, "Hide password");
    EXPECT_NE(password.displayText(), password.text());
    EXPECT_EQ(password.text(), confirm.text());
}

} // namespace
} // namespace wrenly
