/*
 * Builds a sample project out of eight drawn screens that tell how an invoice is created, saved
 * and found again. A TScene describes what is visible; Render draws it into a bitmap and fills a
 * TLayout with the places of its controls. Each step takes its click from the layout of the screen
 * before, changes the scene, and renders, which replaces the layout. That order matters, since a
 * control may be gone from the next screen. Places needed at the end are copied out along the way
 * and handed on when objects are wanted.
 */
#include "invoice_story.h"

#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "desktop_widgets.h"
#include "story_interaction.h"
#include "story_objects.h"

namespace vidlomar::sample {

const char* const kStoryNarration =
    "Welcome to Quillbook. In this short demonstration we create a new invoice for a customer, "
    "save it, and find it again among the unpaid invoices.";

namespace {

// What the screen shows at one moment of the story.
struct TScene {
    int openMenu = -1;  // the drop-down of this menu bar item is open
    bool dialog = false;
    int focus = -1;  // the dialog's focused field: 0 customer, 1 amount
    QString customer;
    QString amount;
    bool newInvoice = false;  // the saved invoice is in the list
    bool unpaidOnly = false;
    // Counts rows as shown, so the number depends on the filter: INV-1005 is row 4 of the full
    // list and row 2 of the unpaid one.
    int selectedRow = -1;
    QString status = QStringLiteral("4 invoices");
    bool detail = false;  // the new invoice's window is open
};

// Where the controls of a drawn scene are, for the pointer.
struct TLayout {
    std::vector<QRect> menuItems;
    // Filled only while the Invoice menu is open; separators count, so indexes match
    // kInvoiceEntries.
    std::vector<QRect> menuEntries;
    // This, the amount field and the save button are null rectangles unless the dialog was drawn.
    QRect customerField;
    QRect amountField;
    QRect saveButton;
    QRect unpaidLink;
    std::vector<QRect> rows;
    QRect appIcon;
    QRect status;
};

const QStringList kMenus = {"File", "Edit", "Invoice", "Customers", "Reports", "Help"};
// Position of "Invoice" in kMenus; the two must change together.
constexpr int kInvoiceMenu = 2;
// The story clicks entry 0, so the new invoice has to stay first.
const std::vector<TMenuEntry> kInvoiceEntries = {{"New Invoice...", "Ctrl+N"},
                                                 {"Duplicate", "Ctrl+D"},
                                                 {"", ""},
                                                 {"Send by E-mail...", ""},
                                                 {"Mark as Paid", ""},
                                                 {"", ""},
                                                 {"Delete", "Del"}};
// The widths add up to 500 and the list in the main window is 504 wide, so there is little room to
// widen a column.
const std::vector<TListColumn> kColumns = {
    {"Number", 80}, {"Customer", 160}, {"Date", 92}, {"Amount", 86, true}, {"Status", 82}};
const QString kCustomer = QStringLiteral("Harbor Lane Bakery");
const QString kAmount = QStringLiteral("1250.00");

std::vector<QStringList> InvoiceRows(const TScene& scene) {
    std::vector<QStringList> all = {
        {"INV-1001", "Riverside Dental", "02 Nov 2026", "840.00", "Paid"},
        {"INV-1002", "Copperfield Books", "09 Nov 2026", "1,975.50", "Unpaid"},
        {"INV-1003", "Maple & Pine Studio", "16 Nov 2026", "460.00", "Overdue"},
        {"INV-1004", "Northgate Cycles", "23 Nov 2026", "3,120.00", "Paid"},
    };
    if (scene.newInvoice)
        all.push_back({"INV-1005", kCustomer, "22 Dec 2026", "1,250.00", "Unpaid"});
    if (!scene.unpaidOnly)
        return all;
    std::vector<QStringList> unpaid;
    // Column 4 is the status. Anything but "Paid" is kept, so the overdue invoice counts as
    // unpaid.
    for (const QStringList& row : all)
        if (row[4] != QStringLiteral("Paid"))
            unpaid.push_back(row);
    // The total is a literal: 1,975.50 + 460.00 + 1,250.00 = 3,685.50. It includes the new
    // invoice, so the filter is meant to be used with newInvoice set.
    unpaid.push_back({"", "Total due", "", "3,685.50", ""});
    return unpaid;
}

void DrawInvoiceDialog(TDesktopPainter& painter, const TScene& scene, TLayout& layout) {
    const QRect client = painter.Window(QRect(236, 150, 380, 290), "New Invoice", true, true);
    const int labelX = client.left() + 20;
    const int fieldX = client.left() + 130;
    // 130 pixels before the field and 20 after it: the client area is 378 wide, which leaves 228.
    const int fieldWidth = client.width() - 150;
    const struct {
        const char* label;
        QString text;
        int field;  // the focus number, -1 for a filled field
    } fields[] = {
        {"Customer", scene.customer, 0},
        {"Invoice date", QStringLiteral("22 Dec 2026"), -1},
        {"Due date", QStringLiteral("21 Jan 2027"), -1},
        {"Description", QStringLiteral("Catering, December"), -1},
        {"Amount (EUR)", scene.amount, 1},
    };
    // Five fields of 28 at a step of 38 run from 198 to 377 on the screen, above the buttons that
    // start at 394. A sixth field would run into them.
    int y = client.top() + 18;
    for (const auto& field : fields) {
        painter.Label(QRect(labelX, y, 110, 28), field.label);
        const QRect box(fieldX, y, fieldWidth, 28);
        // The test for a negative number is needed: with no focus, scene.focus is -1 too, and the
        // three filled fields would all be drawn focused.
        painter.TextField(box, field.text, field.field >= 0 && field.field == scene.focus);
        if (field.field == 0)
            layout.customerField = box;
        if (field.field == 1)
            layout.amountField = box;
        y += 38;
    }
    layout.saveButton = QRect(client.right() - 196, client.bottom() - 44, 86, 30);
    painter.Button(layout.saveButton, "Save", true);
    painter.Button(QRect(client.right() - 100, client.bottom() - 44, 86, 30), "Cancel", false);
}

// Takes no layout, because the story ends on this window and clicks nothing in it.
void DrawInvoiceWindow(TDesktopPainter& painter) {
    const QRect client = painter.Window(QRect(300, 110, 420, 360), "Invoice INV-1005", true);
    painter.Text(QRect(client.left() + 24, client.top() + 18, 200, 30), "INVOICE", 22, true,
                 QColor(44, 98, 168));
    painter.Text(QRect(client.right() - 200, client.top() + 18, 176, 30), "INV-1005", 14, true,
                 QColor(32, 36, 44), Qt::AlignRight | Qt::AlignVCenter);
    painter.Text(QRect(client.left() + 24, client.top() + 60, 200, 18), "Bill to", 12, true,
                 QColor(104, 110, 122));
    painter.Text(QRect(client.left() + 24, client.top() + 78, 240, 20), kCustomer, 14, false,
                 QColor(32, 36, 44));
    painter.Text(QRect(client.left() + 24, client.top() + 98, 240, 20), "12 Harbor Lane, Porthaven",
                 12, false, QColor(104, 110, 122));
    painter.Text(QRect(client.right() - 200, client.top() + 60, 176, 18), "Due 21 Jan 2027", 12,
                 false, QColor(104, 110, 122), Qt::AlignRight | Qt::AlignVCenter);
    // The three columns add up to 370, exactly the width of the box. Row 1 is the total and is
    // drawn bold.
    painter.ListView(QRect(client.left() + 24, client.top() + 132, client.width() - 48, 104),
                     {{"Item", 200}, {"Qty", 50, true}, {"Amount", 120, true}},
                     {{"Catering, December", "1", "1,250.00"}, {"", "Total", "1,250.00"}}, -1, 1);
    painter.Button(QRect(client.right() - 290, client.bottom() - 46, 86, 30), "Print", false);
    painter.Button(QRect(client.right() - 196, client.bottom() - 46, 86, 30), "Send", false);
    painter.Button(QRect(client.right() - 102, client.bottom() - 46, 86, 30), "Close", true);
}

void DrawScene(QPainter& qp, const TScene& scene, TLayout& layout) {
    // Clears the places of the previous scene, so that a control which is not drawn now has no
    // stale rectangle.
    layout = TLayout{};
    TDesktopPainter painter(qp);
    const QRect screen(0, 0, kStoryWidthPx, kStoryHeightPx);
    painter.Desktop(screen, {"Quillbook", "Documents", "Recycle Bin"}, "Quillbook Invoicing",
                    "09:41");
    // Desktop does not return its icons, so this repeats the first tile's geometry from there and
    // has to follow any change to it.
    layout.appIcon = QRect(18, 18, 64, 76);

    // The main window's title bar goes grey while the dialog or the invoice window lies over it.
    const QRect client = painter.Window(QRect(100, 20, 680, 510), "Quillbook Invoicing - Invoices",
                                        !scene.dialog && !scene.detail);
    layout.menuItems = painter.MenuBar(QRect(client.left(), client.top(), client.width(), 26),
                                       kMenus, scene.openMenu);
    painter.ToolBar(QRect(client.left(), client.top() + 27, client.width(), 46),
                    {"New", "Open", "Save", "Print", "Search"});

    // The side bar of sections.
    const int bodyTop = client.top() + 74;
    const QRect side(client.left(), bodyTop, 150, client.bottom() - 24 - bodyTop);
    qp.fillRect(side, QColor(238, 241, 246));
    const char* sections[] = {"Invoices", "Customers", "Products", "Payments", "Reports"};
    for (int i = 0; i < 5; ++i) {
        const QRect item(side.left() + 8, side.top() + 12 + i * 32, side.width() - 16, 28);
        if (i == 0)
            painter.Panel(item, QColor(206, 224, 250), QColor(150, 184, 232));
        painter.Text(item.adjusted(12, 0, 0, 0), sections[i], 13, i == 0, QColor(32, 36, 44));
    }

    const int mainLeft = side.right() + 12;
    painter.Text(QRect(mainLeft, bodyTop + 10, 260, 30),
                 scene.unpaidOnly ? "Unpaid invoices" : "Invoices", 20, true, QColor(32, 36, 44));
    layout.unpaidLink =
        painter.Link(QPoint(client.right() - 150, bodyTop + 30),
                     scene.unpaidOnly ? QStringLiteral("Show all") : QStringLiteral("Unpaid only"));
    const std::vector<QStringList> rows = InvoiceRows(scene);
    // Only the filtered list ends with a total; otherwise -1 leaves all rows in normal weight.
    const int totalRow = scene.unpaidOnly ? static_cast<int>(rows.size()) - 1 : -1;
    // The box has room for ten rows and there are at most five, so layout.rows holds one rectangle
    // for each row, the total included.
    layout.rows =
        painter.ListView(QRect(mainLeft, bodyTop + 50, client.right() - 12 - mainLeft, 280),
                         kColumns, rows, scene.selectedRow, totalRow);
    layout.status = QRect(client.left(), client.bottom() - 23, client.width(), 24);
    painter.StatusBar(layout.status, scene.status);

    // Drawn after the body so that it covers the tool bar and list. Any other open menu would only
    // have its title highlighted, as no entries exist for it.
    if (scene.openMenu == kInvoiceMenu) {
        const QRect title = layout.menuItems[kInvoiceMenu];
        layout.menuEntries =
            painter.DropDown(QPoint(title.left(), title.bottom() + 2), 210, kInvoiceEntries, -1);
    }
    if (scene.dialog)
        DrawInvoiceDialog(painter, scene, layout);
    if (scene.detail)
        DrawInvoiceWindow(painter);
}

// Without a layout the places go to a local and are dropped, which is what Typing wants.
TBitmap Render(const TScene& scene, TLayout* layout = nullptr) {
    QImage image(kStoryWidthPx, kStoryHeightPx, QImage::Format_RGB32);
    image.fill(Qt::black);
    TLayout ignored;
    {
        // The inner block ends the painter before the image is read, so that its drawing is
        // complete.
        QPainter painter(&image);
        DrawScene(painter, scene, layout ? *layout : ignored);
    }
    return ToBitmap(image);
}

// Where the pointer clicks a control: a little off its centre, as a hand would.
void ClickOn(TSampleFrame& frame, const QRect& control) {
    // A save button at 418,394 of 86 by 30 has its centre at 460,408; an eighth of the width is
    // 10, so the click lands on 450,410.
    frame.mouseX = control.center().x() - control.width() / 8;
    frame.mouseY = control.center().y() + 2;
}

// One screen per key, each a prefix of `text` typed into `field`.
std::vector<TBitmap> Typing(TScene scene, QString TScene::*field, const QString& text) {
    std::vector<TBitmap> screens;
    // Starts at one character, as the frame's own picture already shows the empty field. The 18
    // characters of the customer's name give 18 screens, the last with the full text; an empty
    // text gives none. The scene is a copy, so the caller's stays as it was.
    for (int n = 1; n <= text.size(); ++n) {
        scene.*field = text.left(n);
        screens.push_back(Render(scene));
    }
    return screens;
}

}  // namespace

TSampleProject InvoiceStory(const std::string& name, const std::optional<std::string>& narrationWav,
                            bool withObjects) {
    TSampleProject project;
    project.name = name;
    project.fps = 15;  // three seconds a frame
    project.mouseSpeed = 100;

    // Each frame's pointer position is the click that brought up its screen,
    // on a control of the screen before; `layout` is always that screen's.
    TScene scene;
    TLayout layout;
    TSampleFrame opened{.picture = Render(scene, &layout)};
    ClickOn(opened, layout.appIcon);  // started from the desktop
    opened.narrationWav = narrationWav;

    scene.openMenu = kInvoiceMenu;
    TSampleFrame menu;
    ClickOn(menu, layout.menuItems[kInvoiceMenu]);
    menu.picture = Render(scene, &layout);

    scene.openMenu = -1;
    scene.dialog = true;
    TSampleFrame dialog;
    // Must run before the Render below: the next screen has no open menu and clears these
    // rectangles.
    ClickOn(dialog, layout.menuEntries[0]);
    dialog.picture = Render(scene, &layout);
    TStoryPlaces places;
    // The smallest rectangle around both fields, which takes in the date and description fields
    // between them.
    places.dialogFields = layout.customerField.united(layout.amountField);
    // Copied now, because the layout forgets the dialog as soon as the saved screen is drawn.
    const TInteractionPlaces boxes{.customerField = layout.customerField,
                                   .saveButton = layout.saveButton};

    scene.focus = 0;
    TSampleFrame customer;
    ClickOn(customer, layout.customerField);
    customer.picture = Render(scene, &layout);
    customer.keystrokes = Typing(scene, &TScene::customer, kCustomer);
    // Set after the picture and the key screens, so that the picture starts with an empty field
    // and the amount screens show the finished name.
    scene.customer = kCustomer;

    scene.focus = 1;
    TSampleFrame amount;
    ClickOn(amount, layout.amountField);
    amount.picture = Render(scene, &layout);
    amount.keystrokes = Typing(scene, &TScene::amount, kAmount);
    scene.amount = kAmount;

    // A fresh scene closes the dialog and empties its fields and focus in one step. The layout is
    // still that of the amount screen, so the save button can be clicked below.
    scene = TScene{};
    scene.newInvoice = true;
    scene.selectedRow = 4;
    scene.status = QStringLiteral("Invoice INV-1005 saved.");
    TSampleFrame saved;
    ClickOn(saved, layout.saveButton);
    saved.picture = Render(scene, &layout);
    places.status = layout.status;
    // Over to the link: a hand, on a straight line.
    saved.cursor = 1;
    saved.straightPath = true;

    scene.unpaidOnly = true;
    scene.selectedRow = -1;
    scene.status = QStringLiteral("3 unpaid invoices, 3,685.50 due");
    TSampleFrame unpaid;
    ClickOn(unpaid, layout.unpaidLink);
    unpaid.picture = Render(scene, &layout);
    // The last shown row is the total, since the filter is on and the whole list fits.
    places.totalRow = layout.rows.back();

    scene.selectedRow = 2;  // INV-1005 in the unpaid list
    scene.detail = true;
    TSampleFrame opening;
    // Row 2 is read from the unpaid screen, before the invoice window is drawn over it.
    ClickOn(opening, layout.rows[2]);
    opening.sounds = 2;  // a double click opens it
    opening.picture = Render(scene, &layout);
    opening.timing = 150;  // the last screen stays a little longer

    // The frames are copied in, so later changes to the locals would not reach the project. Their
    // order has to match the order of the steps above, as each click refers to the screen before
    // it.
    project.frames = {opened, menu, dialog, customer, amount, saved, unpaid, opening};
    // The places were gathered in any case; without objects the project holds the eight frames
    // alone.
    if (withObjects) {
        AddStoryObjects(project, places);
        AddStoryInteraction(project, boxes);
    }
    return project;
}

}  // namespace vidlomar::sample
