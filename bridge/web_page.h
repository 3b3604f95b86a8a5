// The front-desk page served at "/", built into the program as a resource.
#pragma once
#include <string_view>

std::string_view WebPage();
