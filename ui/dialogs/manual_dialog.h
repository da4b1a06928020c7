#pragma once
// "使用说明": the workflow of a survey from download to saved file, in the program's
// language, shipped with the program.

#include <QDialog>

class ManualDialog : public QDialog {
    Q_OBJECT

public:
    explicit ManualDialog(QWidget* parent = nullptr);

    // The manual's text as HTML.
    static QString Text();
};
