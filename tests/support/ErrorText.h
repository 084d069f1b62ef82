#pragma once
// The message of the error an action throws, so a table of refusals can compare texts.

#include <exception>
#include <functional>
#include <string>

inline std::string ErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}
