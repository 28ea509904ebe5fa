/*
 * Two constant tables give each symbol code its tool button, hint and menu item. The span getters
 * expose them in tool-bar order. symbolCodeOfToolButton searches both tables, pictures first, and
 * returns a pointer into the static table, which stays valid for the whole program.
 */
#include "project/symbol_codes.h"

#include <array>

namespace varnel {

namespace {
constexpr std::array<SymbolCode, 12> kPictures = {{
    {"~+", "PicStar", "~+   Star", "Star1"},
    {"~H", "BtnHeart", "~H   Heart", "Heart1"},
    {"~<", "BtnLeft", "~<   Left Arrow", "LeftArrow1"},
    {"~>", "BtnRight", "~>   Right Arrow", "RightArrow1"},
    {"~P", "BtnPhone", "~P   Phone", "Phone1"},
    {"~x", "BtnPhone0", "~x   Phone", "Plane1"},
    {"~S", "BtnSmile", "~S   Smile", "Smile1"},
    {"~O", "BtnCircleSolid", "~O   Circle Solid", "Circle01"},
    {"~o", "BtnCircle", "~o   Taiji", "Circle1"},
    {"~M", "ToolButton5", "~M   Music", "UserDefine1"},
    {"~Q", "ToolButton4", "~Q   Question", "Question1"},
    {"~n", "BtnNull", "~n   FULL", "Full1"},
}};

// The last three switches have no menu item, so their menuItem is an empty string.
constexpr std::array<SymbolCode, 6> kSwitches = {{
    {"~1", "ToolFont0", "~1   Font 1", "Normal3"},
    {"~2", "ToolFont1", "~2   Font 2", "Bold1"},
    {"~3", "ToolFont2", "~3   Font 3", "Font31"},
    {"~f", "ToolButton6", "~f Font Flash", ""},
    {"~B", "ToolButton9", "~B Bold", ""},
    {"~R", "ToolButton10", "~R Rotate 90 degree", ""},
}};
}  // namespace

std::span<const SymbolCode> pictureSymbolCodes() {
    return kPictures;
}
std::span<const SymbolCode> switchSymbolCodes() {
    return kSwitches;
}

// This is a linear search where the first match wins. Every tool-button name in the two tables is
// distinct and none is empty, so an empty or unknown name gives nullptr.
const SymbolCode* symbolCodeOfToolButton(std::string_view toolButton) {
    for (auto table : {pictureSymbolCodes(), switchSymbolCodes()}) {
        for (const SymbolCode& code : table) {
            if (code.toolButton == toolButton) {
                return &code;
            }
        }
    }
    return nullptr;
}

}  // namespace varnel
