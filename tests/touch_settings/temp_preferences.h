#pragma once
// A preferences file in a temporary configuration folder, where TAVRIX and
// tavrix-touch look with XDG_CONFIG_HOME set to it, on virtual time, for one
// test; with helpers to write and read its JSON as another program would.

#include "App/core/scheduler.h"
#include "App/utils/preferences_store.h"
#include "tests/support/virtual_scheduler.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrix::test {

class TempPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder()));
        Scheduler::setInstance(&clock);
    }
    void TearDown() override { Scheduler::setInstance(nullptr); }

    // XDG_CONFIG_HOME
    QString configHome() const { return dir.path(); }
    QString folder() const { return dir.filePath("Tavrix/TAVRIX"); }
    QString path() const { return folder() + "/preferences.json"; }

    // Replaces the file as a save does (a new file renamed over it).
    void writeFile(const QByteArray& bytes) const
    {
        QSaveFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.commit());
    }
    void writeFile(const QJsonObject& values) const { writeFile(QJsonDocument(values).toJson()); }

    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QJsonObject fileObject() const { return QJsonDocument::fromJson(fileBytes()).object(); }

    QTemporaryDir dir;
    VirtualScheduler clock;
};

}  // namespace tavrix::test
