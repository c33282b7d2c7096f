#pragma once
// The game's two dialog types as the tests of the shell's confirmations read
// them: "DefaultConfirm" with its agree and decline buttons, "DefaultDialog"
// with its agree button only; the test font and the button sprite.

inline constexpr const char* TEST_DIALOG_TYPES = R"(
orvdialogtype = {
    name = "DefaultConfirm"
    position = { x = 0 y = 0 }
    size = { x = 200 y = 100 }
    instantTextBoxType = { name = "Title" font = "test_font" position = { x = 40 y = 4 } maxWidth = 120 maxHeight = 20 }
    instantTextBoxType = { name = "Description" font = "test_font" position = { x = 10 y = 30 } maxWidth = 180 maxHeight = 40 }
    guiButtonType = { name = "AgreeButton" spriteType = "GFX_button" position = { x = 20 y = 76 } }
    guiButtonType = { name = "DeclineButton" spriteType = "GFX_button" position = { x = 160 y = 76 } }
}
orvdialogtype = {
    name = "DefaultDialog"
    position = { x = 0 y = 0 }
    size = { x = 200 y = 100 }
    instantTextBoxType = { name = "Title" font = "test_font" position = { x = 40 y = 4 } maxWidth = 120 maxHeight = 20 }
    instantTextBoxType = { name = "Description" font = "test_font" position = { x = 10 y = 30 } maxWidth = 180 maxHeight = 40 }
    guiButtonType = { name = "AgreeButton" spriteType = "GFX_button" position = { x = 20 y = 76 } }
}
)";
