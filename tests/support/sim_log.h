// Reading the simulator's call log.
#pragma once
#include <string>
#include <vector>

// The logged calls in order, each as "Function(arguments)".
std::vector<std::string> LoggedCalls();
// The arguments of every logged call of `function`, in order.
std::vector<std::string> ArgumentsOf(const char* function);
// The function of a logged call: its text before the parenthesis.
std::string FunctionOf(const std::string& call);
