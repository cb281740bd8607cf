/*
 * Declares the main window's widget tree: one pointer for each action, layout, label, input, group
 * box, menu, toolbar and status bar, and the pair setupUi and retranslateUi that act on a
 * QMainWindow. The class gives none of these pointers an initial value, so no member may be read
 * before setupUi has run on the window. Code elsewhere reaches the table, the effect combo box and
 * spin boxes, the port and kit selectors and the log through these members. Ui::MainWindow derives
 * from the class and adds nothing, so the window can name the form type inside the Ui namespace.
 */
#pragma once

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

/// The main window's widget tree, laid out the way a form designer would generate it.
class Ui_MainWindow
{
public:
    // The actions come first; the file slots respond to action_O (open a kit file) and action_S
    // (save the current kit).
    QAction *action_O;
    QAction *action_S;
    QAction *action_A;
    QAction *actionExit;
    QAction *action_refresh;
    QAction *action_data;
    QAction *action_D;
    QAction *actionReset;
    QAction *actionBackUpKits;
    QAction *actionRestoreKits;
    QWidget *centralWidget;
    QGridLayout *gridLayout_5;
    QGridLayout *gridLayout_4;
    QVBoxLayout *verticalLayout_2;
    QTableWidget *tableWidget;
    QHBoxLayout *horizontalLayout_3;
    QLabel *label;
    QComboBox *typeComboBox;
    QHBoxLayout *horizontalLayout_4;
    QLabel *label_2;
    QSpinBox *levSpinBox;
    QLabel *label_5;
    QSpinBox *timeSpinBox;
    QGridLayout *gridLayout_2;
    QGroupBox *groupBox;
    QGridLayout *gridLayout;
    QHBoxLayout *horizontalLayout_5;
    QLabel *label_3;
    QComboBox *inComboBox;
    QHBoxLayout *horizontalLayout_6;
    QLabel *label_4;
    QComboBox *outComboBox;
    QPushButton *refdevPushButton;
    QPushButton *connectButton;
    QGroupBox *groupBox_2;
    QGridLayout *gridLayout_3;
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout_2;
    QLabel *label_6;
    QComboBox *kitComboBox;
    QLabel *label_9;
    QComboBox *targetComboBox;
    QHBoxLayout *horizontalLayout;
    QFormLayout *formLayout;
    QLabel *label_7;
    QLineEdit *kitNameEdit;
    QLabel *label_8;
    QLineEdit *verLineEdit;
    QHBoxLayout *horizontalLayout_8;
    QPushButton *savePushButton;
    QPushButton *pushButton;
    QTextEdit *textEdit;
    QMenuBar *menuBar;
    QMenu *menu;
    QMenu *menu_2;
    QMenu *menu_3;
    QMenu *menu_4;
    QToolBar *mainToolBar;
    QStatusBar *statusBar;

    // setupUi takes the window the tree is built into; retranslateUi takes the same window for its
    // texts.
    void setupUi(QMainWindow *mainWindow);
    void retranslateUi(QMainWindow *mainWindow);
};

namespace Ui {
// An empty subclass: any Ui::MainWindow is a Ui_MainWindow with the same members.
class MainWindow : public Ui_MainWindow
{
};
} // namespace Ui
