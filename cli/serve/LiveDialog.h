// The dialog run live from a page: while the module's dialog is open on the
// worker's thread, the dialog manager's script waits for the page's steps
// (the words of a dialog script's step: type, click, choose, modifier,
// expect) and answers each with the new state of the innermost open dialog.
// The request that opened a dialog is answered with its first state; the
// step that closes the last dialog is answered by whoever ran the dialog,
// once the module has returned.
#pragma once

#include "serve/WorkerLines.h"

#include "dialog/ModalSession.h"

namespace kestrow::serve {

class LiveDialog {
public:
    explicit LiveDialog(WorkerLines& lines) : lines_(lines) {}

    // The dialog manager's script for one dialog.
    void Play(host::ModalSession& session);

    // The server closed the worker's input while a dialog was open: every
    // open dialog has been closed as if the user closed it.
    bool InputClosed() const { return inputClosed_; }

private:
    nlohmann::json Perform(const nlohmann::json& request, host::ModalSession& session);

    WorkerLines& lines_;
    bool inputClosed_ = false;
};

}  // namespace kestrow::serve
