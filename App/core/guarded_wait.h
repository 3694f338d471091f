#pragma once
// The one way a coroutine of an owner (a controller, the tray, the touch
// service) waits:
//
//     const auto displays = co_await untilClosed(lifetime(), readDisplays());
//
// While the owner lives, the wait resumes with the awaited result (or its
// error). Once the owner's LifeToken has ended, the wait resumes by throwing
// OwnerClosed instead, before the coroutine can touch its owner again: the
// coroutine unwinds to whoever started it, and startDetached drops it
// silently (the same owner's nested waits end the same way; work of another,
// closed owner reaches a living one as a std::runtime_error). OwnerClosed is
// deliberately no std::exception, so the
// `catch (const std::exception&)` blocks around plugin calls let it pass;
// `catch (...)` must not be used in such coroutines.

#include "App/core/life_token.h"

#include <coroutine>
#include <stdexcept>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavrix {

// Thrown into a coroutine whose owner closed while it waited.
struct OwnerClosed { };

namespace guarded_wait_detail {

template <typename Awaitable>
decltype(auto) awaiterOf(Awaitable& awaitable)
{
    if constexpr (requires { awaitable.operator co_await(); })
        return awaitable.operator co_await();
    else if constexpr (requires { operator co_await(awaitable); })
        return operator co_await(awaitable);
    else
        return (awaitable);
}

}  // namespace guarded_wait_detail

template <typename Awaitable>
class GuardedWait {
public:
    GuardedWait(LifeToken::Watch owner, Awaitable&& awaitable)
        : m_owner(std::move(owner)), m_awaitable(std::move(awaitable))
    {
    }
    // Moved only before the wait begins (the compiler may place it in the
    // coroutine frame); the awaiter is taken from the awaitable at the wait.
    GuardedWait(GuardedWait&&) = default;
    GuardedWait(const GuardedWait&) = delete;
    GuardedWait& operator=(const GuardedWait&) = delete;

    bool await_ready()
    {
        if constexpr (!kAwaitsItself)
            m_awaiter.emplace(guarded_wait_detail::awaiterOf(m_awaitable));
        return awaiter().await_ready();
    }
    template <typename Handle>
    decltype(auto) await_suspend(Handle waiting)
    {
        return awaiter().await_suspend(waiting);
    }
    decltype(auto) await_resume()
    {
        if (m_owner.expired())
            throw OwnerClosed{};
        try {
            return awaiter().await_resume();
        } catch (const OwnerClosed&) {
            // Work of another owner, ended by its closing, while this owner
            // lives: for this one, an error like any other.
            throw std::runtime_error("the awaited work's owner has closed");
        }
    }

private:
    using Awaiter = decltype(guarded_wait_detail::awaiterOf(std::declval<Awaitable&>()));
    static constexpr bool kAwaitsItself = std::is_reference_v<Awaiter>;
    struct NoAwaiter { };

    auto& awaiter()
    {
        if constexpr (kAwaitsItself)
            return m_awaitable;
        else
            return *m_awaiter;
    }

    LifeToken::Watch m_owner;
    Awaitable m_awaitable;
    std::optional<std::conditional_t<kAwaitsItself, NoAwaiter, Awaiter>> m_awaiter;
};

// Waits for `awaitable` (taken over: a task, a delay, a signal) on behalf of
// the owner whose life `owner` is.
template <typename Awaitable>
requires(!std::is_lvalue_reference_v<Awaitable>) GuardedWait<Awaitable> untilClosed(const LifeToken& owner,
                                                                                    Awaitable&& awaitable)
{
    return GuardedWait<Awaitable>(owner.watch(), std::move(awaitable));
}

}  // namespace tavrix
