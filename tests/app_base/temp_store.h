#pragma once
// A preferences store in a temporary folder, on virtual time, for one test.

#include "App/core/scheduler.h"
#include "App/utils/sp.h"
#include "tests/support/virtual_scheduler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrix::test {

class TempStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Scheduler::setInstance(&clock);
        Sp::setStoreFile(storePath());
    }
    void TearDown() override { Scheduler::setInstance(nullptr); }

    QString storePath() const { return dir.filePath("preferences.json"); }

    QTemporaryDir dir;
    VirtualScheduler clock;
};

}  // namespace tavrix::test
