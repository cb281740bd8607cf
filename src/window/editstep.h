#pragma once

#include <QUndoCommand>
#include <functional>

/// One committed change of the kit in the undo history. The change has already been shown and
/// sent when the step is pushed; undo and redo make it again through `put`, which shows the
/// value and sends it to the module as the edit did, so the drummer hears it.
class EditStep : public QUndoCommand
{
public:
    EditStep(const QString &text, std::function<void(bool undo)> put)
        : QUndoCommand(text), put(std::move(put))
    {
    }

    void undo() override { put(true); }
    void redo() override
    {
        // QUndoStack::push() redoes at once: the edit itself has done that already.
        if (pushed)
            put(false);
        pushed = true;
    }

private:
    std::function<void(bool undo)> put;
    bool pushed = false;
};
