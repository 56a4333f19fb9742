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
    Type("12a3-4 5\n");
    EXPECT_EQ(field->Text(), "12345");
    Type("67890");
    EXPECT_EQ(field->Text(), "1234567");
    field->SetText("98x7");
    EXPECT_EQ(field->Text(), "987");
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
    ui.events->Type(*field, "hello");
    EXPECT_EQ(field->Text(), "hello");
    EXPECT_TRUE(field->IsFocused());
    field->Object().SetActive(false);
    EXPECT_THROW(ui.events->Type(*field, "x"), std::runtime_error);
}
