// The popup menu as a DBusMenu: offered only while given, with the menu's own entries, states
// and order; choosing an entry runs it after the host's call has its answer.
#include "platform/sni/types.h"
#include "tests/e2e/tray_sni_fixture.h"

#include <QAction>
#include <QDBusPendingCall>
#include <QMenu>

#include <climits>

namespace sq::test {
namespace {

// Drives the tray item's exported menu from the host's side of the bus and compares the answers
// with a QMenu that the fixture fills. Every test first registers an item and takes its service
// name, then calls the menu object under that name and decodes the replies. Choices travel back
// through the callback given to TraySetMenu, which collects the actions in a shared list. They can
// arrive later than the reply to the host, so tests poll for them instead of looking right after
// the call.
struct Entry {
    int id = 0;
    QVariantMap properties;
};

class TraySniMenu : public TraySni {
protected:
    void SetUp() override {
        TraySni::SetUp();
        // Shaped as the program's own menu: four entries, a separator, the user's entries.
        about_ = menu_.addAction("About Snapquit");
        menu_.addAction("Configure");
        help_ = menu_.addAction("Help");
        // A hidden entry is still exported and keeps its place, so Help stays at index 2 for the
        // tests that go by position.
        help_->setVisible(false);
        close_ = menu_.addAction("Close");
        menu_.addSeparator();
        // Qt marks a mnemonic with & and the bus menu with _. So "&Reboot" is expected as
        // "_Reboot", the escaped "&&" as a single "&", and the literal underscore of "my_prog"
        // doubled to "my__prog".
        menu_.addAction("&Reboot");
        menu_.addAction("Save && Quit")->setEnabled(false);
        menu_.addAction("my_prog");
        menu_.addAction(QString())->setVisible(false);
        // The menu is given before a test registers its item, so the first item already offers it.
        // The action is recorded before the hook runs, so a hook finds it in chosen_.
        x11::TraySetMenu(&menu_, [this](QAction* a) {
            chosen_.append(a);
            if (onChoice_)
                onChoice_();
        });
    }

    // The root's children, as GetLayout gives them.
    std::vector<Entry> layout(const QString& service, uint* revision = nullptr) {
        // Parent 0 is the root, depth -1 asks for every level, and the empty name list asks for
        // all properties.
        const QDBusMessage reply = CallItem(service, sni::Item::kMenuPath, kMenuInterface,
                                            "GetLayout", {0, -1, QStringList()});
        std::vector<Entry> out;
        // An error reply lacks the two arguments, so the result is empty and *revision keeps its
        // old value. Callers check the size before they index.
        if (reply.arguments().size() != 2)
            return out;
        if (revision)
            *revision = reply.arguments()[0].toUInt();
        const auto root = qdbus_cast<sni::MenuLayout>(reply.arguments()[1].value<QDBusArgument>());
        // Each child is a variant around a layout of its own and has to be unpacked separately.
        // Children of children are not kept.
        for (const QDBusVariant& child : root.children) {
            const auto item = qdbus_cast<sni::MenuLayout>(child.variant().value<QDBusArgument>());
            out.push_back({item.id, item.properties});
        }
        return out;
    }
    // Fetches the layout anew on each call and compares labels in their bus form, so Reboot has to
    // be asked for as "_Reboot". The first match wins, and -1 means none.
    int idOf(const QString& service, const QString& label) {
        for (const Entry& e : layout(service))
            if (e.properties.value("label").toString() == label)
                return e.id;
        return -1;
    }

    QMenu menu_;
    // These three point at actions that menu_ owns, for comparison with what the callback
    // receives.
    QAction* about_ = nullptr;
    QAction* help_ = nullptr;
    QAction* close_ = nullptr;
    QList<QAction*> chosen_;
    // Optional: runs inside the menu callback, once per choice, and is skipped while empty.
    std::function<void()> onChoice_;
};

TEST_F(TraySniMenu, TheMenuHoldsTheEntriesTheirOrderAndStates) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    EXPECT_EQ(GetProperty(service, sni::Item::kItemPath, kItemInterface, "Menu")
                  .value<QDBusObjectPath>()
                  .path(),
              sni::Item::kMenuPath);
    EXPECT_EQ(GetProperty(service, sni::Item::kItemPath, kItemInterface, "ItemIsMenu"), false);
    EXPECT_EQ(GetProperty(service, sni::Item::kMenuPath, kMenuInterface, "Version"), 3u);

    // One row for each action in the order SetUp adds them, hidden ones and the separator
    // included, with labels as the bus shows them.
    const struct {
        const char* label; // null: a separator
        bool visible;
        bool enabled;
    } want[] = {{"About Snapquit", true, true}, {"Configure", true, true}, {"Help", false, true},
                {"Close", true, true},          {nullptr, true, true},     {"_Reboot", true, true},
                {"Save & Quit", true, false},   {"my__prog", true, true},  {"", false, true}};
    const std::vector<Entry> got = layout(service);
    // Must stop the test on a mismatch, as the loop indexes both lists with the same i.
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        const QVariantMap& p = got[i].properties;
        EXPECT_EQ(p.value("visible").toBool(), want[i].visible) << i;
        if (!want[i].label) {
            EXPECT_EQ(p.value("type").toString(), "separator") << i;
            continue;
        }
        EXPECT_FALSE(p.contains("type")) << i;
        EXPECT_EQ(p.value("label").toString(), QString::fromLatin1(want[i].label)) << i;
        // Qt disables what it hides: only a shown entry's state says anything.
        if (want[i].visible) {
            EXPECT_EQ(p.value("enabled").toBool(), want[i].enabled) << i;
        }
    }

    // The same, one entry at a time.
    const QDBusMessage group =
        CallItem(service, sni::Item::kMenuPath, kMenuInterface, "GetGroupProperties",
                 {QVariant::fromValue(QList<int>{got[3].id, 999}), QStringList{"label"}});
    ASSERT_EQ(group.arguments().size(), 1);
    const auto items = qdbus_cast<sni::MenuItemList>(group.arguments()[0].value<QDBusArgument>());
    // The unknown id 999 is left out of the answer and does not fail the call, so two ids asked
    // for give one item.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].id, got[3].id);
    EXPECT_EQ(items[0].properties, (QVariantMap{{"label", "Close"}}));
}

TEST_F(TraySniMenu, ChangesOfTheMenuReachTheHost) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    uint before = 0;
    ASSERT_EQ(layout(service, &before).size(), 9u);
    // Listening starts before the menu changes, or the signal could pass unheard.
    SignalLog log(service, sni::Item::kMenuPath, kMenuInterface, {"LayoutUpdated"});
    // A Save that shows Help and names the user's entries anew.
    help_->setVisible(true);
    // actions() counts the hidden entry and the separator too: index 5 is "&Reboot".
    menu_.actions()[5]->setText("Logoff");
    // One signal is enough for the two changes, since the layout read afterwards has to show both.
    EXPECT_TRUE(PollUntil([&] { return !log.names.isEmpty(); }));
    uint after = 0;
    const std::vector<Entry> got = layout(service, &after);
    EXPECT_GT(after, before);
    ASSERT_EQ(got.size(), 9u);
    EXPECT_TRUE(got[2].properties.value("visible").toBool());
    EXPECT_EQ(got[5].properties.value("label").toString(), "Logoff");
}

TEST_F(TraySniMenu, ChoosingAnEntryRunsItAfterTheAnswer) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    const int close = idOf(service, "Close");
    // Rules out both the root, which is 0, and the -1 of a label not found.
    ASSERT_GT(close, 0);
    QDBusMessage event =
        QDBusMessage::createMethodCall(service, sni::Item::kMenuPath, kMenuInterface, "Event");
    event.setArguments(
        {close, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
    // Sent without waiting, so that the reply is still open when the choice arrives and the order
    // of the two can be seen.
    QDBusPendingCall pending = HostBus().asyncCall(event, 3000);
    bool answeredFirst = false;
    // Waits for the reply from within the choice. If the entry ran before the answer was sent,
    // this wait would hold up the answer itself, the call would end in an error, and answeredFirst
    // would stay false.
    onChoice_ = [&] {
        pending.waitForFinished();
        answeredFirst = !pending.isError();
    };
    EXPECT_TRUE(PollUntil([&] { return !chosen_.isEmpty(); }));
    EXPECT_EQ(chosen_, QList<QAction*>{close_});
    EXPECT_TRUE(answeredFirst);

    // Hover and open events, hidden or disabled entries and the separator run nothing; an
    // unknown id is an error.
    chosen_.clear();
    // The hook refers to the finished call above, and later choices only need recording.
    onChoice_ = nullptr;
    // Positions used below: 2 is the hidden Help, 4 the separator, 6 the disabled "Save & Quit".
    const std::vector<Entry> all = layout(service);
    const struct {
        int id;
        const char* event;
        bool error;
    } cases[] = {{idOf(service, "About Snapquit"), "hovered", false},
                 {all[2].id, "clicked", false},
                 {all[4].id, "clicked", false},
                 {all[6].id, "clicked", false},
                 {4242, "clicked", true}};
    for (const auto& c : cases) {
        const QDBusMessage reply = CallItem(
            service, sni::Item::kMenuPath, kMenuInterface, "Event",
            {c.id, QString::fromLatin1(c.event), QVariant::fromValue(QDBusVariant(0)), 0u});
        EXPECT_EQ(reply.type() == QDBusMessage::ErrorMessage, c.error) << c.id;
    }
    // EventGroup runs what it can and names the ids it did not know.
    const QDBusMessage group =
        CallItem(service, sni::Item::kMenuPath, kMenuInterface, "EventGroup",
                 {QVariant::fromValue(sni::MenuEventList{
                     {idOf(service, "About Snapquit"), "clicked", QDBusVariant(0), 0},
                     {4242, "clicked", QDBusVariant(0), 0}})});
    ASSERT_EQ(group.arguments().size(), 1);
    EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments()[0].value<QDBusArgument>()),
              QList<int>{4242});
    EXPECT_TRUE(PollUntil([&] { return !chosen_.isEmpty(); }));
    // The list was not cleared after the single events, so an entry wrongly run by one of them
    // would show here beside about_.
    EXPECT_EQ(chosen_, QList<QAction*>{about_});
}

// A host about to show the menu (AboutToShow or AboutToShowGroup of the root, or the root's
// "opened") gives the menu its aboutToShow; an entry's does not, nor does the root's "closed".
TEST_F(TraySniMenu, AHostOpeningTheMenuTellsTheMenu) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    int shown = 0;
    QObject::connect(&menu_, &QMenu::aboutToShow, [&] { ++shown; });
    const int about = idOf(service, "About Snapquit");
    ASSERT_GT(about, 0);
    const auto event = [](int id, const char* name) {
        return QVariantList{id, QString::fromLatin1(name), QVariant::fromValue(QDBusVariant(0)),
                            0u};
    };
    // tells is how often the call itself should raise aboutToShow. In a group, the root's id 0
    // counts wherever it stands in the list.
    const struct {
        const char* method;
        QVariantList args;
        int tells;
    } cases[] = {
        {"AboutToShow", {0}, 1},
        {"AboutToShow", {about}, 0},
        {"AboutToShowGroup", {QVariant::fromValue(QList<int>{about, 0})}, 1},
        {"AboutToShowGroup", {QVariant::fromValue(QList<int>{about})}, 0},
        {"Event", event(0, "opened"), 1},
        {"Event", event(0, "closed"), 0},
        {"Event", event(about, "opened"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        shown = 0;
        const QDBusMessage reply =
            CallItem(service, sni::Item::kMenuPath, kMenuInterface, c.method, c.args);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        // A root AboutToShow after it: once that has told the menu, the call before it has
        // told it too, if it was going to.
        CallItem(service, sni::Item::kMenuPath, kMenuInterface, "AboutToShow", {0});
        EXPECT_TRUE(PollUntil([&] { return shown >= c.tells + 1; }));
        // The extra one comes from the closing root call: a case with tells 0 must end at 1, one
        // with tells 1 at 2. The poll stops at the least count, so this line catches a surplus.
        EXPECT_EQ(shown, c.tells + 1);
    }
    EXPECT_TRUE(chosen_.isEmpty());
}

TEST_F(TraySniMenu, TheMenuIsOfferedOnlyWhileGiven) {
    const QString offered = addRegistered();
    ASSERT_FALSE(offered.isEmpty());
    // Hosts read an item's menu once: the change comes as a new item.
    x11::TraySetMenu(nullptr, nullptr);
    // The number counts registrations with the watcher: 1 was the item with the menu, 2 is its
    // replacement without one, and 3 follows when the menu is given back.
    const QString plain = registeredAs(2);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_TRUE(PollUntil([&] { return !HasName(offered); }));
    QString error;
    EXPECT_FALSE(
        GetProperty(plain, sni::Item::kItemPath, kItemInterface, "Menu", &error).isValid());
    // The menu object has to be gone as well as the property that points to it.
    EXPECT_NE(
        CallItem(plain, sni::Item::kMenuPath, kMenuInterface, "GetLayout", {0, -1, QStringList()})
            .type(),
        QDBusMessage::ReplyMessage);

    x11::TraySetMenu(&menu_, [this](QAction* a) { chosen_.append(a); });
    const QString again = registeredAs(3);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(GetProperty(again, sni::Item::kItemPath, kItemInterface, "Menu")
                  .value<QDBusObjectPath>()
                  .path(),
              sni::Item::kMenuPath);
}

// Any peer may call with any numbers: each call has an answer, an error for what the menu does
// not have, and nothing overflows on the way (the sanitizer build ends the test on that).
TEST_F(TraySniMenu, ExtremeArgumentsAreAnswered) {
    const QString service = addRegistered();
    ASSERT_FALSE(service.isEmpty());
    // The ends of int are where negating or adding one would overflow; the values around 0 cover
    // the root, a small id and the negative depths.
    const int extremes[] = {INT_MIN, INT_MIN + 1, -2, -1, 0, 1, INT_MAX - 1, INT_MAX};
    const auto answered = [](const QDBusMessage& m) {
        return m.type() == QDBusMessage::ReplyMessage || m.type() == QDBusMessage::ErrorMessage;
    };
    const std::vector<Entry> all = layout(service);
    ASSERT_EQ(all.size(), 9u);
    for (const int parent : extremes) {
        // Every parent meets every depth, 8 times 8 calls, as either number may be the one that
        // goes wrong.
        for (const int depth : extremes) {
            const QDBusMessage reply = CallItem(service, sni::Item::kMenuPath, kMenuInterface,
                                                "GetLayout", {parent, depth, QStringList()});
            EXPECT_TRUE(answered(reply)) << parent << " " << depth;
        }
    }
    // Any negative depth is every level, as -1 is.
    const QDBusMessage deepest = CallItem(service, sni::Item::kMenuPath, kMenuInterface,
                                          "GetLayout", {0, INT_MIN, QStringList()});
    ASSERT_EQ(deepest.arguments().size(), 2);
    EXPECT_EQ(
        qdbus_cast<sni::MenuLayout>(deepest.arguments()[1].value<QDBusArgument>()).children.size(),
        9);
    // The events sent here are "hovered", so even an id that belongs to a real entry runs nothing,
    // which the last check relies on.
    for (const int id : extremes) {
        const QVariant data = QVariant::fromValue(QDBusVariant(id));
        const struct {
            const char* method;
            QVariantList args;
        } calls[] = {
            {"GetProperty", {id, QStringLiteral("label")}},
            {"Event", {id, QStringLiteral("hovered"), data, uint(UINT_MAX)}},
            {"AboutToShow", {id}},
        };
        for (const auto& c : calls)
            EXPECT_TRUE(
                answered(CallItem(service, sni::Item::kMenuPath, kMenuInterface, c.method, c.args)))
                << c.method << " " << id;
    }
    // All ids in one list, so the root and unknown ids have to be handled within a single call.
    QList<int> ids(std::begin(extremes), std::end(extremes));
    EXPECT_TRUE(
        answered(CallItem(service, sni::Item::kMenuPath, kMenuInterface, "GetGroupProperties",
                          {QVariant::fromValue(ids), QStringList()})));
    EXPECT_TRUE(answered(CallItem(service, sni::Item::kMenuPath, kMenuInterface, "AboutToShowGroup",
                                  {QVariant::fromValue(ids)})));
    EXPECT_TRUE(chosen_.isEmpty());
}

} // namespace
} // namespace sq::test
