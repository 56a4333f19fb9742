/*
 * Checks how a text field takes focus, filters what is typed, and keeps its caret. The fixture's
 * Type() and Press() inject input and run one frame, so the text reaches the field through the
 * focus, as a player's typing would. ui.events->Type() is the direct way in: it names the field
 * and throws when the field cannot be used. Submitted texts are collected in a list, so both their
 * number and their content can be compared.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/ControlGroup.h"
#include "engine/ui/InputField.h"

using namespace ZEngine;

namespace {

class UiInputField : public ::testing::Test {
  protected:
    void SetUp() override {
        field = &ui.Add<InputField>("PIN", {640, 360}, {300, 50});
        field->OnSubmit([this](const std::string& text) { submitted.push_back(text); });
    }
    void Type(std::string text) {
        Input::InjectText(std::move(text));
        ui.Frame();
    }
    void Press(Key key) {
        Input::InjectKey(key);
        ui.Frame();
    }
    UiTestScene ui;
    InputField* field = nullptr;
    std::vector<std::string> submitted;
};

}  // namespace

TEST_F(UiInputField, ClickFocusesAndTypingGoesIn) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->Text(), "");
    ui.Tap({640, 360});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(ui.events->HasTextFocus());
    Type("héllo");
    // "héllo" has five characters in six bytes. Two backspaces take off "o" and one "l", leaving
    // "hél".
    Press(Key::Backspace);
    Press(Key::Backspace);
    EXPECT_EQ(field->Text(), "hél");
    Press(Key::Return);
    EXPECT_EQ(submitted, (std::vector<std::string>{"hél"}));

    ui.Tap({10, 10});  // elsewhere: focus is lost
    EXPECT_FALSE(field->IsFocused());
    Type("x");
    EXPECT_EQ(field->Text(), "hél");
}

TEST_F(UiInputField, DigitsOnlyAndCharacterLimit) {
    field->SetContentType(InputField::ContentType::Digits);
    field->SetCharacterLimit(7);
    field->Focus();
    EXPECT_TRUE(field->IsFocused());
    // The letter, dash, space and newline are dropped and the five digits stay. With a limit of 7
    // there is then room for two more, so "67890" adds just 6 and 7.
    Type("12a3-4 5\n");
    EXPECT_EQ(field->Text(), "12345");
    Type("67890");
    EXPECT_EQ(field->Text(), "1234567");
    field->SetText("98x7");
    EXPECT_EQ(field->Text(), "987");
    // Lowering the limit cuts text that is already there: "987" becomes "98" without further
    // typing.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->Text(), "98");
}

TEST_F(UiInputField, HiddenOrDisabledFieldsLoseTheFocusAndCannotBeTyped) {
    field->Focus();
    auto& group = ui.canvasObject->AddComponent<ControlGroup>();
    group.SetInteractable(false);
    Type("1");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->Text(), "");
    EXPECT_THROW(ui.events->Type(*field, "1"), std::runtime_error);

    group.SetInteractable(true);
    // The focus was lost above and nothing has given it back, so this call has to focus the field
    // itself.
    ui.events->Type(*field, "hello");
    EXPECT_EQ(field->Text(), "hello");
    EXPECT_TRUE(field->IsFocused());
    field->Object().SetActive(false);
    EXPECT_THROW(ui.events->Type(*field, "x"), std::runtime_error);
}

// Typing and backspace go in where the caret was placed (a phone's text box puts it where the
// player tapped); setting the text puts it back after the last character.
TEST_F(UiInputField, TypingAndBackspaceWorkAtThePlacedCaret) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t caret;
        const char* typed;  // nullptr: one backspace instead
        const char* expected;
        std::size_t caretAfter;
    };
    const Case cases[] = {
        {"typed in the middle", "12345", 2, "9", "129345", 3},
        {"typed at the start", "abc", 0, "xy", "xyabc", 2},
        {"typed at the end", "abc", 3, "d", "abcd", 4},
        {"placed past the end: after the last character", "abc", 99, "d", "abcd", 4},
        {"between multi-byte characters", "héllo", 2, "é", "hééllo", 3},
        {"backspace in the middle", "héllo", 2, nullptr, "hllo", 1},
        {"backspace at the start changes nothing", "abc", 0, nullptr, "abc", 0},
    };
    field->Focus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText(c.text);
        // The caret must be placed after SetText(), which moves it to the end. It counts
        // characters, not bytes: in "héllo" caret 2 is just after "é", and a backspace there
        // removes both bytes of that letter and leaves caret 1.
        field->SetCaret(c.caret);
        if (c.typed != nullptr)
            Type(c.typed);
        else
            Press(Key::Backspace);
        EXPECT_EQ(field->Text(), c.expected);
        EXPECT_EQ(field->Caret(), c.caretAfter);
    }
    field->SetText("1234");
    EXPECT_EQ(field->Caret(), 4u);
}

TEST_F(UiInputField, ALimitedFieldTypesAtTheCaretOnlyWhatFits) {
    field->SetCharacterLimit(5);
    field->Focus();
    field->SetText("abcd");
    field->SetCaret(1);
    // Four of the five places are taken, so "x" goes in at the caret and "yz" is dropped. The
    // characters after the caret are kept, not pushed out.
    Type("xyz");
    EXPECT_EQ(field->Text(), "axbcd");
    EXPECT_EQ(field->Caret(), 2u);
}
