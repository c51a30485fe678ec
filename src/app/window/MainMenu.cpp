#include "MainMenu.h"

#include "FormRelatAdministrativo.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace rmnra::ui {
namespace {

using commands::Place;

// The submenus of mm1: where each sits and its caption.
struct Submenu {
    Place place;
    Place parent;
    const char* caption;
};

constexpr Submenu kSubmenus[] = {
    {Place::Livros, Place::MenuBar, "Livros"},
    {Place::MostrarLivro, Place::Livros, "Mostrar Livro"},
    {Place::Utilitarios, Place::MenuBar, "Utilitários"},
};

class MenuBuilder {
public:
    MenuBuilder(QMenuBar* bar, QMenu* pm1) : bar_(bar), pm1_(pm1) {}

    void add(Place place, QAction* action) {
        if (place == Place::MenuBar)
            bar_->addAction(action);
        else if (place == Place::PreparePopup)
            pm1_->addAction(action);
        else
            menu(place)->addAction(action);
    }

private:
    // A submenu, made (at the end of its parent) the first time an item goes into it.
    QMenu* menu(Place place) {
        if (auto it = menus_.find(place); it != menus_.end())
            return it->second;
        for (const Submenu& s : kSubmenus) {
            if (s.place != place)
                continue;
            const QString caption = QString::fromUtf8(s.caption);
            QMenu* made = s.parent == Place::MenuBar ? bar_->addMenu(caption)
                                                     : menu(s.parent)->addMenu(caption);
            return menus_[place] = made;
        }
        return nullptr;
    }

    QMenuBar* bar_;
    QMenu* pm1_;
    std::map<Place, QMenu*> menus_;
};

} // namespace

WindowActions buildActions(FormRelatAdministrativo& window) {
    WindowActions out;
    QMenuBar* mm1 = window.menuBar();
    mm1->setObjectName(QStringLiteral("mm1"));
    out.pm1 = new QMenu(&window);
    out.pm1->setObjectName(QStringLiteral("pm1"));
    // acl1: no control is bound to the group itself; its actions are the commands' own.
    auto* acl1 = new QActionGroup(&window);
    acl1->setObjectName(QStringLiteral("acl1"));
    acl1->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);

    MenuBuilder menus(mm1, out.pm1);
    for (const commands::CommandSpec& spec : commands::commandTable()) {
        if (spec.place == Place::None)
            continue;
        auto* action = new QAction(QString::fromUtf8(spec.caption), &window);
        action->setObjectName(QString::fromLatin1(spec.objectName));
        if (spec.shortCaption)
            action->setIconText(QString::fromUtf8(spec.shortCaption));
        // No picture on the action: the menu bar would show a picture in place of the caption
        // of "Dados Cadastrais" and "Sair". The toolbar buttons draw theirs (Toolbar::addButton).
        if (spec.toolbar && spec.toolbar->hint)
            action->setToolTip(QString::fromUtf8(spec.toolbar->hint));
        if (spec.inActionList)
            acl1->addAction(action);
        QObject::connect(action, &QAction::triggered, &window,
                         [&window, id = spec.id] { window.execute(id); });
        if (spec.place == Place::InconsistencyPopup)
            out.inconsistencyPopup.push_back(action);
        else
            menus.add(spec.place, action);
        out.byCommand[spec.id] = action;
    }
    return out;
}

} // namespace rmnra::ui
