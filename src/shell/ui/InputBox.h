#pragma once
// A one-line input with a masked edit (the SQL console asks its access code
// with it).
#include <QString>

// Shows the input box with the window caption ACaption (empty: "접근암호"),
// the prompt APrompt and the edit preset to ADefault. Returns the edit's
// text when confirmed, an empty text when cancelled. The window is gone when
// it returns. Tests answer it as the window "TfrmMyInputBox" (ModalAnswers);
// a fill may set the edit "edPassword".
QString ShowInputBox(const QString& ACaption, const QString& APrompt, const QString& ADefault);
