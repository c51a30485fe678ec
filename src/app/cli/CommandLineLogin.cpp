#include "CommandLineLogin.h"

#include "CommandLine.h"
#include "common/Cp1252.h"
#include "common/Cp1252Literal.h"
#include "common/Text.h"
#include "data/Session.h"
#include "data/fb/Error.h"
#include "errors/ErrorReporter.h"
#include "login/LoginUser.h"
#include "login/SessionUserDirectory.h"
#include "login/SessionWorkArea.h"
#include "settings/SettingsReader.h"

#include <cstdlib>
#include <iostream>

namespace rmnra::cli {

std::optional<std::string> readPassword() {
    std::string utf8;
    if (const char* env = std::getenv("RMNRA_PASSWORD")) {
        utf8 = env;
    } else {
        std::getline(std::cin, utf8);
        if (!utf8.empty() && utf8.back() == '\r')
            utf8.pop_back();
    }
    return utf8ToCp1252(utf8);
}

CommandLineLogin loginFromCommandLine(const std::vector<std::string>& args, Session& session,
                                      UserInterface& ui) {
    std::optional<std::string> user;
    std::vector<std::string> otherArgs;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--user" && i + 1 < args.size())
            user = args[++i];
        else if (args[i].rfind("--user=", 0) == 0)
            user = args[i].substr(7);
        else
            otherArgs.push_back(args[i]);
    }
    CommandLineLogin result = loginAsUser(user, session, ui);
    result.otherArgs = std::move(otherArgs);
    return result;
}

CommandLineLogin loginAsUser(const std::optional<std::string>& user, Session& session,
                             UserInterface& ui) {
    CommandLineLogin result;
    if (!user) {
        ui.showMessage("Informe o usuário com --user NOME."_cp1252);
        return result;
    }
    const std::optional<std::string> name = utf8ToCp1252(*user);
    const std::optional<std::string> password = readPassword();
    if (!name || !password) {
        ui.showMessage("O nome ou a senha contém caracteres que o sistema não aceita."_cp1252);
        return result;
    }
    // As leaving the name field does in the window.
    const std::string nameText = LoginUser::loginName(*name);

    SessionUserDirectory users(session.dm);
    LoginUser login(users, ui, ui::logFolder());
    if (login.checkCredentials(nameText, *password) != LoginOutcome::Granted)
        return result;
    SessionWorkArea workArea(session);
    const auto caption = login.identifyWorkArea(nameText, session.runValues, workArea);
    if (!caption)
        return result;
    result.ok = true;
    result.caption = *caption;
    return result;
}

int runLoggedIn(const std::optional<std::string>& user, UserInterface& ui,
                const std::function<void()>& beforeLogin,
                const std::function<int(Session&, const CommandLineLogin&)>& work) {
    if (const int status = readSettingsForCommand())
        return status;
    try {
        if (beforeLogin)
            beforeLogin();
        Session session(appSettings());
        const CommandLineLogin login = loginAsUser(user, session, ui);
        if (!login.ok)
            return 1;
        return work(session, login);
    } catch (const fb::Error& e) {
        // The commands that write say themselves what became of their data; what reaches
        // here failed before anything was written.
        printError(e.connectionLost()
                       ? *utf8ToCp1252("A conexão com o servidor foi perdida: nada foi gravado.") +
                             kMessageLineBreak + e.what()
                       : std::string(e.what()));
        return 1;
    } catch (const std::exception& e) {
        printError(e.what());
        return 1;
    }
}

} // namespace rmnra::cli
