#pragma once
// Printing to a PDF file goes through the atomic save as every other file does
// (ui/common/safe_export.h); printing on paper is left as it is.

#include <functional>
#include <string>

class QPrinter;

// `print` prints on `printer`. When the printer prints to a PDF file, the file is
// written as a temporary one beside it and replaces the chosen name once whole;
// otherwise `print` prints as it is. The reason of a failure, or an empty text.
std::string PrintSafely(QPrinter& printer, const std::function<bool()>& print);
