// The engine cannot start: its helper process is missing, not executable or no file. The built program says
// that the browser cannot be created ("创建空文档失败。" in a box captioned with the application title),
// never shows its window, and ends in order with exit code 1 instead of being aborted by the engine.

#include "ctarvelprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_EngineHelper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helperUnusable_data();
    void helperUnusable();
};

void tst_EngineHelper::helperUnusable_data()
{
    QTest::addColumn<QString>("helper");

    QTest::addRow("missing") << QStringLiteral("/nonexistent");
    QTest::addRow("not executable") << QStringLiteral("HOME/QtWebEngineProcess");
    QTest::addRow("a folder") << QStringLiteral("HOME");
}

void tst_EngineHelper::helperUnusable()
{
    QFETCH(QString, helper);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QFile plain(home.filePath(QStringLiteral("QtWebEngineProcess")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QVERIFY(plain.write("#!/bin/sh\nexit 0\n") > 0);
    plain.close();
    QVERIFY(plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), home.path());
    tarvel.Environment().insert(
        QStringLiteral("QTWEBENGINEPROCESS_PATH"), helper.replace(QStringLiteral("HOME"), home.path()));
    QVERIFY(tarvel.Start());
    QStringList seen;
    QVERIFY2(tarvel.AnswerBoxesUntilEnd(seen), qPrintable(seen.join(QLatin1Char('|'))));
    QCOMPARE(seen, QStringList {QStringLiteral("禾澜")});
    QCOMPARE(tarvel.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(tarvel.Process().exitCode(), 1);
}

QTEST_MAIN(tst_EngineHelper)
#include "tst_enginehelper.moc"
