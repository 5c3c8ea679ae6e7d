#pragma once
// The one door through which screens open their modal windows, so that tests
// can answer them (ModalAnswers) without a modal loop.
class QDialog;

// While ModalAnswers is active: takes the answer queued for the dialog's class
// name (metaObject()->className()), runs its fill on the dialog, sets the
// dialog's result and returns it without showing the dialog (mrCancel, and a
// missing entry, when none is queued). Otherwise dlg->exec().
int ShowModal(QDialog* dlg);
