// How the interface writes a float when nothing asks for a format: the shortest text that
// reads back as the same float ("50", "0.5", "33.333336"), no grouping, a dot as separator.
#pragma once

#include <string>

std::string UiFloatText(float value);
