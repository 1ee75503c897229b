// The title line shared by the main menu and the farewell screen, and the maker's details.
#pragma once

#include <string_view>

namespace vk {

// 47 characters: the game and version, the maker's credit (23), one blank.
inline constexpr std::string_view kTitleLine = " Vinhakierukka  v.1.0  (c) Vinhakierukka 1999  ";

}  // namespace vk
