#pragma once
// The version of this program, as the version check compares it with the one
// the update site names.
inline constexpr char kProgramVersion[] = "3.0.0.0";
