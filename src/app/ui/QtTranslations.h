#pragma once

class QCoreApplication;

namespace rmnra::ui {

// Loads Qt's own Brazilian Portuguese texts (qtbase_pt_BR from Qt's translations folder), so
// the file and print dialogs and the standard buttons of message boxes speak the program's
// language whatever the system's language is. Number and date formats are not touched.
// False when the translation is not installed; the dialogs then stay in English.
bool installQtTranslations(QCoreApplication& app);

} // namespace rmnra::ui
