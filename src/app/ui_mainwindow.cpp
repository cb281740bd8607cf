/*
 * Builds the editor window's widgets, layouts, menus and actions, then gives them their texts.
 * setupUi creates every object with the window or a widget as parent, nests the layouts, fills the
 * menus, then calls retranslateUi and finally connects the window's slots by object name.
 * retranslateUi only sets texts, so every widget and header item it touches must already exist,
 * and calling it again replaces the texts and refills the effects list rather than appending to
 * it. The object names given here are what the window's on_<name>_<signal> slots are matched
 * against, so they must stay in step with those slot names.
 */
#include "app/ui_mainwindow.h"

#include "kit/kittext.h"

#include <QCoreApplication>
#include <QHeaderView>

namespace {

// Builds a fresh policy with zero stretch in both directions but carries over the widget's
// existing height-for-width flag, which a newly built QSizePolicy would otherwise drop.
void setPolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// The explicit weight is set after setBold, so it is the weight the header text finally uses.
QFont boldFont()
{
    QFont font;
    font.setBold(true);
    font.setWeight(75);
    return font;
}

// Returns a parentless item that the table takes over once it is installed as a header item.
// Passing true gives a solid, fully opaque white background.
QTableWidgetItem *headerItem(bool whiteBackground)
{
    auto *item = new QTableWidgetItem;
    item->setFont(boldFont());
    if (whiteBackground) {
        QBrush brush(QColor(255, 255, 255, 255));
        brush.setStyle(Qt::SolidPattern);
        item->setBackground(brush);
    }
    return item;
}

// Looks texts up under the "MainWindow" context, so a catalogue must file these strings under that
// context for them to be translated.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

// Must run once on a fresh window, before any code looks up the members it assigns. Every object
// below is parented to the window or to one of its widgets, which then own and delete them.
void Ui_MainWindow::setupUi(QMainWindow *mainWindow)
{
    // A name already given to the window is kept; only an unnamed window becomes "MainWindow".
    if (mainWindow->objectName().isEmpty())
        mainWindow->setObjectName(QString::fromUtf8("MainWindow"));
    // Starting size, before the layouts and the menu bar are in place.
    mainWindow->resize(1029, 629);

    // Each action's object name is what the automatic slot connection at the end matches, for
    // example action_O's triggered signal reaching on_action_O_triggered.
    action_O = new QAction(mainWindow);
    action_O->setObjectName(QString::fromUtf8("action_O"));
    action_S = new QAction(mainWindow);
    action_S->setObjectName(QString::fromUtf8("action_S"));
    action_A = new QAction(mainWindow);
    action_A->setObjectName(QString::fromUtf8("action_A"));
    actionExit = new QAction(mainWindow);
    actionExit->setObjectName(QString::fromUtf8("actionExit"));
    action_refresh = new QAction(mainWindow);
    action_refresh->setObjectName(QString::fromUtf8("action_refresh"));
    action_data = new QAction(mainWindow);
    action_data->setObjectName(QString::fromUtf8("action_data"));
    action_D = new QAction(mainWindow);
    action_D->setObjectName(QString::fromUtf8("action_D"));
    actionReset = new QAction(mainWindow);
    actionReset->setObjectName(QString::fromUtf8("actionReset"));
    actionBackUpKits = new QAction(mainWindow);
    actionBackUpKits->setObjectName(QString::fromUtf8("actionBackUpKits"));
    actionRestoreKits = new QAction(mainWindow);
    actionRestoreKits->setObjectName(QString::fromUtf8("actionRestoreKits"));

    // Nesting: gridLayout_5 fills the central widget and holds gridLayout_4, whose column 0 is
    // verticalLayout_2 (the table and the effect rows) and whose column 1 is gridLayout_2 (device
    // box, options box, text area).
    centralWidget = new QWidget(mainWindow);
    centralWidget->setObjectName(QString::fromUtf8("centralWidget"));
    gridLayout_5 = new QGridLayout(centralWidget);
    gridLayout_5->setSpacing(6);
    gridLayout_5->setContentsMargins(11, 11, 11, 11);
    gridLayout_5->setObjectName(QString::fromUtf8("gridLayout_5"));
    gridLayout_4 = new QGridLayout();
    gridLayout_4->setSpacing(6);
    gridLayout_4->setObjectName(QString::fromUtf8("gridLayout_4"));
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setObjectName(QString::fromUtf8("verticalLayout_2"));

    tableWidget = new QTableWidget(centralWidget);
    // Only grows the column count, so a table that already had more columns keeps them. Columns 0,
    // 1 and 5 get white header backgrounds, columns 2 to 4 plain ones.
    if (tableWidget->columnCount() < 6)
        tableWidget->setColumnCount(6);
    tableWidget->setHorizontalHeaderItem(0, headerItem(true));
    tableWidget->setHorizontalHeaderItem(1, headerItem(true));
    tableWidget->setHorizontalHeaderItem(2, headerItem(false));
    tableWidget->setHorizontalHeaderItem(3, headerItem(false));
    tableWidget->setHorizontalHeaderItem(4, headerItem(false));
    tableWidget->setHorizontalHeaderItem(5, headerItem(true));
    // Every one of the 26 rows receives its own header item here, because retranslateUi sets
    // header texts through the existing items and does not create any.
    if (tableWidget->rowCount() < 26)
        tableWidget->setRowCount(26);
    for (int row = 0; row < 26; ++row) {
        QTableWidgetItem *item = headerItem(false);
        // Only row 0's header text is aligned to the leading edge and centred vertically; the
        // other rows keep the default alignment.
        if (row == 0)
            item->setTextAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        tableWidget->setVerticalHeaderItem(row, item);
    }
    tableWidget->setObjectName(QString::fromUtf8("tableWidget"));
    verticalLayout_2->addWidget(tableWidget);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setSpacing(6);
    horizontalLayout_3->setObjectName(QString::fromUtf8("horizontalLayout_3"));
    label = new QLabel(centralWidget);
    label->setObjectName(QString::fromUtf8("label"));
    horizontalLayout_3->addWidget(label);
    typeComboBox = new QComboBox(centralWidget);
    typeComboBox->setObjectName(QString::fromUtf8("typeComboBox"));
    // The combo box stretches to fill the row's width while its height stays fixed.
    setPolicy(typeComboBox, QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalLayout_3->addWidget(typeComboBox);
    verticalLayout_2->addLayout(horizontalLayout_3);

    horizontalLayout_4 = new QHBoxLayout();
    horizontalLayout_4->setSpacing(6);
    horizontalLayout_4->setObjectName(QString::fromUtf8("horizontalLayout_4"));
    label_2 = new QLabel(centralWidget);
    label_2->setObjectName(QString::fromUtf8("label_2"));
    horizontalLayout_4->addWidget(label_2);
    levSpinBox = new QSpinBox(centralWidget);
    levSpinBox->setObjectName(QString::fromUtf8("levSpinBox"));
    setPolicy(levSpinBox, QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalLayout_4->addWidget(levSpinBox);
    label_5 = new QLabel(centralWidget);
    label_5->setObjectName(QString::fromUtf8("label_5"));
    horizontalLayout_4->addWidget(label_5);
    timeSpinBox = new QSpinBox(centralWidget);
    timeSpinBox->setObjectName(QString::fromUtf8("timeSpinBox"));
    setPolicy(timeSpinBox, QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalLayout_4->addWidget(timeSpinBox);
    verticalLayout_2->addLayout(horizontalLayout_4);

    // The table and both effect rows together take the left column of gridLayout_4.
    gridLayout_4->addLayout(verticalLayout_2, 0, 0, 1, 1);

    gridLayout_2 = new QGridLayout();
    gridLayout_2->setSpacing(6);
    gridLayout_2->setObjectName(QString::fromUtf8("gridLayout_2"));
    groupBox = new QGroupBox(centralWidget);
    groupBox->setObjectName(QString::fromUtf8("groupBox"));
    gridLayout = new QGridLayout(groupBox);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    gridLayout->setObjectName(QString::fromUtf8("gridLayout"));
    horizontalLayout_5 = new QHBoxLayout();
    horizontalLayout_5->setSpacing(6);
    horizontalLayout_5->setObjectName(QString::fromUtf8("horizontalLayout_5"));
    label_3 = new QLabel(groupBox);
    label_3->setObjectName(QString::fromUtf8("label_3"));
    setPolicy(label_3, QSizePolicy::Minimum, QSizePolicy::Preferred);
    horizontalLayout_5->addWidget(label_3);
    inComboBox = new QComboBox(groupBox);
    inComboBox->setObjectName(QString::fromUtf8("inComboBox"));
    setPolicy(inComboBox, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The fixed width policy together with this 290-pixel minimum keeps the input and output combo
    // boxes the same width, whatever port names they hold.
    inComboBox->setMinimumSize(QSize(290, 0));
    horizontalLayout_5->addWidget(inComboBox);
    // The row spans both grid columns, so that row 2 below can hold the Refresh and Connect
    // buttons side by side.
    gridLayout->addLayout(horizontalLayout_5, 0, 0, 1, 2);

    horizontalLayout_6 = new QHBoxLayout();
    horizontalLayout_6->setSpacing(6);
    horizontalLayout_6->setObjectName(QString::fromUtf8("horizontalLayout_6"));
    label_4 = new QLabel(groupBox);
    label_4->setObjectName(QString::fromUtf8("label_4"));
    setPolicy(label_4, QSizePolicy::Minimum, QSizePolicy::Preferred);
    horizontalLayout_6->addWidget(label_4);
    outComboBox = new QComboBox(groupBox);
    outComboBox->setObjectName(QString::fromUtf8("outComboBox"));
    setPolicy(outComboBox, QSizePolicy::Fixed, QSizePolicy::Fixed);
    outComboBox->setMinimumSize(QSize(290, 0));
    horizontalLayout_6->addWidget(outComboBox);
    gridLayout->addLayout(horizontalLayout_6, 1, 0, 1, 2);

    refdevPushButton = new QPushButton(groupBox);
    refdevPushButton->setObjectName(QString::fromUtf8("refdevPushButton"));
    setPolicy(refdevPushButton, QSizePolicy::Minimum, QSizePolicy::Minimum);
    // Both buttons are at least 30 pixels tall; their minimum widths differ (10 and 40).
    refdevPushButton->setMinimumSize(QSize(10, 30));
    gridLayout->addWidget(refdevPushButton, 2, 0, 1, 1);
    connectButton = new QPushButton(groupBox);
    connectButton->setObjectName(QString::fromUtf8("connectButton"));
    setPolicy(connectButton, QSizePolicy::Minimum, QSizePolicy::Minimum);
    connectButton->setMinimumSize(QSize(40, 30));
    gridLayout->addWidget(connectButton, 2, 1, 1, 1);
    // Device box in row 0 of the right column; the options box and the text area go into rows 1
    // and 2.
    gridLayout_2->addWidget(groupBox, 0, 0, 1, 1);

    groupBox_2 = new QGroupBox(centralWidget);
    groupBox_2->setObjectName(QString::fromUtf8("groupBox_2"));
    gridLayout_3 = new QGridLayout(groupBox_2);
    gridLayout_3->setSpacing(6);
    gridLayout_3->setContentsMargins(11, 11, 11, 11);
    gridLayout_3->setObjectName(QString::fromUtf8("gridLayout_3"));
    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(6);
    verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setObjectName(QString::fromUtf8("horizontalLayout_2"));
    label_6 = new QLabel(groupBox_2);
    label_6->setObjectName(QString::fromUtf8("label_6"));
    setPolicy(label_6, QSizePolicy::Fixed, QSizePolicy::Preferred);
    horizontalLayout_2->addWidget(label_6);
    kitComboBox = new QComboBox(groupBox_2);
    kitComboBox->setObjectName(QString::fromUtf8("kitComboBox"));
    setPolicy(kitComboBox, QSizePolicy::Minimum, QSizePolicy::Minimum);
    horizontalLayout_2->addWidget(kitComboBox);
    label_9 = new QLabel(groupBox_2);
    label_9->setObjectName(QString::fromUtf8("label_9"));
    setPolicy(label_9, QSizePolicy::Fixed, QSizePolicy::Preferred);
    horizontalLayout_2->addWidget(label_9);
    // The target combo box is the one widget in this row that keeps its default size policy.
    targetComboBox = new QComboBox(groupBox_2);
    targetComboBox->setObjectName(QString::fromUtf8("targetComboBox"));
    horizontalLayout_2->addWidget(targetComboBox);
    verticalLayout->addLayout(horizontalLayout_2);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
    // The form layout pairs the labels on its left with the name and version fields on its right.
    formLayout = new QFormLayout();
    formLayout->setSpacing(6);
    formLayout->setObjectName(QString::fromUtf8("formLayout"));
    label_7 = new QLabel(groupBox_2);
    label_7->setObjectName(QString::fromUtf8("label_7"));
    formLayout->setWidget(0, QFormLayout::LabelRole, label_7);
    kitNameEdit = new QLineEdit(groupBox_2);
    kitNameEdit->setObjectName(QString::fromUtf8("kitNameEdit"));
    setPolicy(kitNameEdit, QSizePolicy::Minimum, QSizePolicy::Fixed);
    formLayout->setWidget(0, QFormLayout::FieldRole, kitNameEdit);
    label_8 = new QLabel(groupBox_2);
    label_8->setObjectName(QString::fromUtf8("label_8"));
    formLayout->setWidget(1, QFormLayout::LabelRole, label_8);
    verLineEdit = new QLineEdit(groupBox_2);
    verLineEdit->setObjectName(QString::fromUtf8("verLineEdit"));
    setPolicy(verLineEdit, QSizePolicy::Minimum, QSizePolicy::Fixed);
    verLineEdit->setMinimumSize(QSize(0, 0));
    formLayout->setWidget(1, QFormLayout::FieldRole, verLineEdit);
    horizontalLayout->addLayout(formLayout);

    horizontalLayout_8 = new QHBoxLayout();
    horizontalLayout_8->setSpacing(6);
    horizontalLayout_8->setObjectName(QString::fromUtf8("horizontalLayout_8"));
    savePushButton = new QPushButton(groupBox_2);
    savePushButton->setObjectName(QString::fromUtf8("savePushButton"));
    setPolicy(savePushButton, QSizePolicy::Minimum, QSizePolicy::Minimum);
    horizontalLayout_8->addWidget(savePushButton);
    // This button is labelled Clear in retranslateUi; its click reaches on_pushButton_clicked
    // through its object name.
    pushButton = new QPushButton(groupBox_2);
    pushButton->setObjectName(QString::fromUtf8("pushButton"));
    setPolicy(pushButton, QSizePolicy::Minimum, QSizePolicy::Minimum);
    horizontalLayout_8->addWidget(pushButton);
    horizontalLayout->addLayout(horizontalLayout_8);
    verticalLayout->addLayout(horizontalLayout);
    gridLayout_3->addLayout(verticalLayout, 0, 0, 1, 1);
    gridLayout_2->addWidget(groupBox_2, 1, 0, 1, 1);

    // The text area grows vertically and is at least 400 pixels wide. 16777215 is Qt's largest
    // widget size, so no maximum applies.
    textEdit = new QTextEdit(centralWidget);
    textEdit->setObjectName(QString::fromUtf8("textEdit"));
    textEdit->setEnabled(true);
    setPolicy(textEdit, QSizePolicy::Minimum, QSizePolicy::Expanding);
    textEdit->setMinimumSize(QSize(400, 0));
    textEdit->setMaximumSize(QSize(16777215, 16777215));
    gridLayout_2->addWidget(textEdit, 2, 0, 1, 1);

    gridLayout_4->addLayout(gridLayout_2, 0, 1, 1, 1);
    gridLayout_5->addLayout(gridLayout_4, 0, 0, 1, 1);
    mainWindow->setCentralWidget(centralWidget);

    // The geometry here is only a starting one; setMenuBar places the bar and sizes it.
    menuBar = new QMenuBar(mainWindow);
    menuBar->setObjectName(QString::fromUtf8("menuBar"));
    menuBar->setGeometry(QRect(0, 0, 1029, 23));
    menu = new QMenu(menuBar);
    menu->setObjectName(QString::fromUtf8("menu"));
    menu_2 = new QMenu(menuBar);
    menu_2->setObjectName(QString::fromUtf8("menu_2"));
    menu_3 = new QMenu(menuBar);
    menu_3->setObjectName(QString::fromUtf8("menu_3"));
    menu_4 = new QMenu(menuBar);
    menu_4->setObjectName(QString::fromUtf8("menu_4"));
    mainWindow->setMenuBar(menuBar);
    mainToolBar = new QToolBar(mainWindow);
    mainToolBar->setObjectName(QString::fromUtf8("mainToolBar"));
    mainWindow->addToolBar(Qt::TopToolBarArea, mainToolBar);
    statusBar = new QStatusBar(mainWindow);
    statusBar->setObjectName(QString::fromUtf8("statusBar"));
    mainWindow->setStatusBar(statusBar);

    // The menus appear in this order on the bar; retranslateUi titles them File, Device, Options
    // and Kits.
    menuBar->addAction(menu->menuAction());
    menuBar->addAction(menu_2->menuAction());
    menuBar->addAction(menu_3->menuAction());
    menuBar->addAction(menu_4->menuAction());
    menu->addAction(action_O);
    menu->addAction(action_S);
    menu->addSeparator();
    menu->addAction(action_A);
    menu->addAction(actionExit);
    menu_2->addAction(action_refresh);
    menu_2->addSeparator();
    menu_2->addAction(action_D);
    menu_2->addAction(actionReset);
    menu_2->addSeparator();
    menu_3->addAction(action_data);
    menu_3->addSeparator();
    menu_4->addAction(actionBackUpKits);
    menu_4->addAction(actionRestoreKits);

    // Runs only after every widget, action and header item above exists, because it dereferences
    // each of them.
    retranslateUi(mainWindow);

    // Comes last so every named child exists. Any slot named on_<objectName>_<signal> is connected
    // to that child's signal; renaming either side leaves the slot unconnected without any compile
    // error.
    QMetaObject::connectSlotsByName(mainWindow);
}

// Sets every visible text through tr, so running it again after a catalogue change retranslates
// the window in place. The first call happens inside setupUi, before slots are connected.
void Ui_MainWindow::retranslateUi(QMainWindow *mainWindow)
{
    mainWindow->setWindowTitle(tr("MainWindow"));
    action_O->setText(tr("Open(&O)"));
    // Shortcuts go through tr as well, so a catalogue can change keys as well as words.
    // QKeySequence parses the resulting portable text such as "Ctrl+O".
    action_O->setShortcut(QKeySequence(tr("Ctrl+O")));
    action_S->setText(tr("Save(&S)"));
    action_S->setShortcut(QKeySequence(tr("Ctrl+S")));
    action_A->setText(tr("Save All(&A)"));
    action_A->setShortcut(QKeySequence(tr("Ctrl+A")));
    actionExit->setText(tr("Exit(&E)"));
    actionExit->setShortcut(QKeySequence(tr("Ctrl+E")));
    action_refresh->setText(tr("Refresh device(&F)"));
    action_refresh->setShortcut(QKeySequence(tr("Alt+F")));
    action_data->setText(tr("Refresh data"));
    action_data->setShortcut(QKeySequence(tr("Ctrl+F")));
    action_D->setText(tr("Disconnect(&D)"));
    action_D->setShortcut(QKeySequence(tr("Ctrl+D")));
    actionReset->setText(tr("Reset Device"));
    actionBackUpKits->setText(tr("Back Up Kits to Folder..."));
    actionRestoreKits->setText(tr("Restore Kits from Files..."));

    // The position of each title in this array is its column number, so columns 0 to 5 read GROUP,
    // VOICE, PITCH, VOLUME, PAN and FX SEND.
    static const char *const columnTitles[] = { "GROUP", "VOICE", "PITCH", "VOLUME", "PAN",
        "FX SEND" };
    for (int column = 0; column < 6; ++column)
        tableWidget->horizontalHeaderItem(column)->setText(tr(columnTitles[column]));
    // One title per pad row, taken from padTitles. Rows up to padRowCount need the header items
    // created in setupUi.
    for (int row = 0; row < padRowCount; ++row)
        tableWidget->verticalHeaderItem(row)->setText(tr(padTitles[std::size_t(row)]));

    // The whole HTML string is the key looked up in the catalogue, so changing any character of
    // the markup means its translation is no longer found.
    label->setText(tr(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
            "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
            "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
            "p, li { white-space: pre-wrap; }\n"
            "</style></head><body style=\" font-family:'Microsoft YaHei UI'; font-size:8pt; "
            "font-weight:600; font-style:bold;\">\n"
            "<p style=\" margin-top:12px; margin-bottom:12px; margin-left:0px; margin-right:0px; "
            "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:10pt; "
            "font-weight:600;\">FX Type：</span></p></body></html>"));
    // Clearing first keeps a repeated call from appending a second copy of the list. Clearing and
    // refilling also change the combo box's current index.
    typeComboBox->clear();
    // An effect's position in this list is the index the combo box reports, so inserting or
    // reordering entries shifts the index of every entry after it.
    typeComboBox->insertItems(0,
            QStringList() << tr("None") << tr("Room(Bright)") << tr("Room(Standard)")
                          << tr("Room(Dark)") << tr("Hall(Bright)") << tr("Hall(Standard)")
                          << tr("Hall(Dark)") << tr("Plate(Bright)") << tr("Standard Plate")
                          << tr("Chorus+Reverb") << tr("Tremolo Reverb") << tr("Chorus")
                          << tr("Chorus+Room") << tr("Chorus+Hall") << tr("Chorus+Plate")
                          << tr("Flanger") << tr("Flangr+Reverb1") << tr("Flangr+Reverb2")
                          << tr("Delay(without feedback)") << tr("Delay (with feedback)")
                          << tr("Panning Delay(without feedback)")
                          << tr("Panning Delay(with feedback)")
                          << tr("Chorus+Delay(without feedback)")
                          << tr("Chorus+Delay(with feedback)"));
    // As with the effect-type label, the full HTML is the translation key, so the markup must stay
    // exactly as it is for the translation to be found.
    label_2->setText(tr("<html><head/><body><p><span style=\" font-family:'Microsoft YaHei UI'; "
                        "font-size:10pt; font-weight:600;\">Fx Level：</span></p></body></html>"));
    label_5->setText(tr("<html><head/><body><p><span style=\" font-family:'Microsoft YaHei UI'; "
                        "font-size:9pt; font-weight:600;\">Fx Time：</span></p></body></html>"));
    groupBox->setTitle(tr("Device"));
    label_3->setText(tr("MIDI Input："));
    label_4->setText(tr("MIDI Output："));
    refdevPushButton->setText(tr("Refresh"));
    connectButton->setText(tr("Connect"));
    groupBox_2->setTitle(tr("Options"));
    // Current Kit labels kitComboBox and Target kit labels targetComboBox, the two combo boxes in
    // the options box's first row.
    label_6->setText(tr("Current Kit："));
    label_9->setText(tr("Target kit："));
    label_7->setText(tr("Kit Name："));
    label_8->setText(tr("Version："));
    savePushButton->setText(tr("Save"));
    pushButton->setText(tr("Clear"));
    menu->setTitle(tr("File"));
    menu_2->setTitle(tr("Device"));
    menu_3->setTitle(tr("Options"));
    // Only the Kits menu gets its title here; none of its actions have shortcuts.
    menu_4->setTitle(tr("Kits"));
}
