#pragma once
// Printing to a PDF file goes through the atomic save as every other file does
// (ui/common/safe_export.h); printing on paper is left as it is.

#include <QString>
#include <functional>
#include <string>

class QPrinter;

// `print` prints on `printer`. When the printer prints to a PDF file, the file is
// written as a temporary one beside it and replaces the chosen name once whole;
// otherwise `print` prints as it is. The reason of a failure, or an empty text.
std::string PrintSafely(QPrinter& printer, const std::function<bool()>& print);

// While alive, the program's current folder is the folder of `surveyPath` (when it
// names a file), because that is where Qt's print dialog proposes to print to a file
// (it takes the current folder when that lies inside the home folder); the folder
// before is restored at the end. An empty path changes nothing.
class PrintFolderBesideSurvey {
public:
    explicit PrintFolderBesideSurvey(const QString& surveyPath);
    ~PrintFolderBesideSurvey();
    PrintFolderBesideSurvey(const PrintFolderBesideSurvey&) = delete;
    PrintFolderBesideSurvey& operator=(const PrintFolderBesideSurvey&) = delete;

private:
    QString saved_;
};
