// TCF_DetailGridXE: the read-only lock of a prohibited change and its undo.
#include <QTimer>
#include <utility>

#include "C_DetailGridXE.h"

namespace framework {

namespace {

// Exact classes only: descendants are not locked.
template <class Kind>
Kind* Exactly(QObject* object) {
    // A subclass that declares its own Q_OBJECT has its own meta object and gives null here, where
    // qobject_cast would accept it.
    return object->metaObject() == &Kind::staticMetaObject ? static_cast<Kind*>(object) : nullptr;
}

}  // namespace

// The base runs OnActivate first, which may itself be bound to FormActivate. Applying the lock
// clears SaveObjectsNow, so the check here then finds nothing left to do.
void TCF_DetailGridXE::DoActivate() {
    TCF_Global_FormXE::DoActivate();
    if (SaveObjectsNow) RunHandler([this] { FormActivate(this); });
}

void TCF_DetailGridXE::showEvent(QShowEvent* event) {
    TCF_Global_FormXE::showEvent(event);
    // The zero timer fires from the event loop, after the current show handling has returned. With
    // the form as its context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (SaveObjectsNow) RunHandler([this] { FormActivate(this); });
    });
}

void TCF_DetailGridXE::FormActivate(QObject* /*Sender*/) {
    if (!SaveObjectsNow) return;
    AplicaBloqueio();
}

void TCF_DetailGridXE::RecordLocked(QObject* control, const char* className, bool enabled, bool readOnly) {
    // Past the table's end a control is still locked, only not recorded.
    if (SavedObjectsCount >= static_cast<int>(SavedObjects.size())) return;
    TSavedObject& entry = SavedObjects[static_cast<std::size_t>(SavedObjectsCount)];
    entry.SavedObject = control;
    entry.SavedClass = className;
    entry.Enabled = enabled;
    entry.ReadOnly = readOnly;
    ++SavedObjectsCount;
}

void TCF_DetailGridXE::AplicaBloqueio() {
    show();
    raise();
    SavedObjects[0] = TSavedObject{};
    // Detached so that showing the form again does not run the handler while the lock holds.
    SavedObjects[0].OnShow = std::exchange(OnShow, nullptr);
    SavedObjectsCount = 1;
    for (QObject* component : findChildren<QObject*>()) {
        if (auto* button = Exactly<SpeedButton>(component)) {
            if (button == B_Sair) continue;
            RecordLocked(button, "TSpeedButton", button->isEnabled(), false);
            button->setEnabled(false);
        } else if (auto* item = Exactly<MenuItem>(component)) {
            if (item == Sair1) continue;
            RecordLocked(item, "TMenuItem", item->isEnabled(), false);
            item->setEnabled(false);
        } else if (auto* grid = Exactly<DBGrid>(component)) {
            RecordLocked(grid, "TDBGrid", false, grid->ReadOnly());
            grid->SetReadOnly(true);
        }
    }
    // A second pass would record the already disabled controls as their original state, and the
    // undo would then leave them locked.
    SaveObjectsNow = false;
}

// With no lock applied the count is 0, so the loop is skipped and OnShow stays as it is. Resetting
// both members at the end makes a repeated call harmless and also cancels a lock that was
// requested but not yet applied.
void TCF_DetailGridXE::DesfazBloqueio() {
    for (int i = 0; i < SavedObjectsCount; ++i) {
        TSavedObject& entry = SavedObjects[static_cast<std::size_t>(i)];
        if (i == 0) {
            OnShow = entry.OnShow;
            continue;
        }
        if (!entry.SavedObject) continue;  // released since
        // The casts are valid because each name was recorded only after an exact class match.
        if (entry.SavedClass == "TSpeedButton")
            static_cast<SpeedButton*>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        else if (entry.SavedClass == "TMenuItem")
            static_cast<MenuItem*>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        else if (entry.SavedClass == "TDBGrid")
            static_cast<DBGrid*>(entry.SavedObject.data())->SetReadOnly(entry.ReadOnly);
    }
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

}  // namespace framework
