#include "App/api/http/base_result.h"
#include "App/api/http/feed_back_req.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace tavrix::api;

TEST(FeedBackReq, FourKeysInOrderWithNullsForMissingValues)
{
    EXPECT_EQ(FeedBackReq({"hi \"there\"", "1.0.0", std::nullopt, std::nullopt}).toJson(),
              R"({"content":"hi \"there\"","version":"1.0.0","contact":null,"osVersion":null})");
    EXPECT_EQ(FeedBackReq({"触摸", "1.0.0", QString("13912345678"), QString("6.1.0")}).toJson(),
              QString(R"({"content":"触摸","version":"1.0.0","contact":"13912345678","osVersion":"6.1.0"})").toUtf8());
}

TEST(BaseResult, ReadsCodeFromAnyNumberAndToleratesMissingFields)
{
    const BaseResult full =
        BaseResult::fromJson(QJsonDocument::fromJson(R"({"code":200.7,"msg":"ok","data":[1]})").object());
    EXPECT_EQ(full.code, 200);
    EXPECT_EQ(full.msg, "ok");
    EXPECT_EQ(full.toString(), "BaseResult{code: 200, msg: ok, data: [1]}");
    const BaseResult empty = BaseResult::fromJson(QJsonObject{});
    EXPECT_EQ(empty.code, std::nullopt);
    EXPECT_EQ(empty.toString(), "BaseResult{code: null, msg: null, data: null}");
    EXPECT_THROW(BaseResult::fromJson(QJsonValue(3)), std::runtime_error);
}

TEST(BaseResult, CodePastTheSixtyFourBitRangeIsNoCode)
{
    struct Case {
        const char* json;
        std::optional<int64_t> code;
    };
    const Case cases[] = {
        {R"({"code":-0.9})", 0},
        {R"({"code":-9223372036854775808})", std::numeric_limits<int64_t>::min()},
        {R"({"code":1e19})", std::nullopt},
        {R"({"code":-1e19})", std::nullopt},
        {R"({"code":1e102,"msg":"k"})", std::nullopt},
    };
    for (const Case& c : cases) {
        const BaseResult result = BaseResult::fromJson(QJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(result.code, c.code) << c.json;
    }
}
