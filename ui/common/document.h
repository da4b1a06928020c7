#pragma once
// The one document of a run: it holds the survey store for the application's
// lifetime and tells every view (table, plot windows, results panel) when to redraw
// from it. Every edit of the survey is a command on its one undo stack (ui/commands/)
// and ends in one change notice; updated() is for a survey replaced as a whole.

#include <QObject>
#include <QString>
#include <QUndoStack>

#include "core/records.h"
#include "ui/commands/change_notice.h"

class SurveyDocument : public QObject {
    Q_OBJECT

public:
    explicit SurveyDocument(QObject* parent = nullptr) : QObject(parent) {
        // The unsaved mark follows the stack: undoing back to the saved step clears it.
        connect(&undoStack_, &QUndoStack::cleanChanged, this, [this] { ModifiedMayHaveChanged(); });
    }

    sondara::SurveyStore& store() { return store_; }
    const sondara::SurveyStore& store() const { return store_; }

    // Asks every view to redraw from the store: a survey opened, imported or started anew.
    void UpdateAllViews() { emit updated(); }

    // What one command changed; the views repaint what it names.
    void NotifyChanged(const SurveyChangeNotice& notice) { emit changed(notice); }

    // Whether the store holds downloaded, imported or edited data not yet saved: data
    // that came in unsaved (a merge, an import, records still arriving), or steps of the
    // undo stack away from the step last saved.
    bool isModified() const { return baseModified_ || !undoStack_.isClean(); }
    // Whether data came in unsaved outside the steps (a download's records as they
    // arrive); the step the download becomes takes that over.
    bool unsavedOutsideSteps() const { return baseModified_; }
    void setUnsavedOutsideSteps(bool unsaved) {
        baseModified_ = unsaved;
        ModifiedMayHaveChanged();
    }
    // True marks the data unsaved whatever the stack holds; false marks the survey as it
    // is now as saved, the stack's current step with it.
    void setModified(bool modified) {
        baseModified_ = modified;
        if (!modified) undoStack_.setClean();
        ModifiedMayHaveChanged();
    }

    // The survey file the store came from or was last saved to; empty for a
    // download, an import or a merge of several files.
    QString filePath() const { return filePath_; }
    void setFilePath(const QString& path) {
        if (filePath_ == path) return;
        filePath_ = path;
        emit identityChanged();
    }

    // Every edit of the survey, undone and redone with Ctrl+Z and Ctrl+Y. Only a survey
    // replaced as a whole (opened, imported, started anew) clears it: ClearUndo.
    QUndoStack& undoStack() { return undoStack_; }
    const QUndoStack& undoStack() const { return undoStack_; }
    void ClearUndo() {
        undoStack_.clear();
        ModifiedMayHaveChanged();
    }

signals:
    // The survey was replaced as a whole: every view fills itself again.
    void updated();
    void changed(const SurveyChangeNotice& notice);
    // The file or the unsaved mark changed: what the window's title shows.
    void identityChanged();

private:
    void ModifiedMayHaveChanged() {
        if (isModified() == shownModified_) return;
        shownModified_ = isModified();
        emit identityChanged();
    }

    sondara::SurveyStore store_;
    QUndoStack undoStack_;
    bool baseModified_ = false;
    bool shownModified_ = false;
    QString filePath_;
};
