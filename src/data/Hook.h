#pragma once

#include <QMetaObject>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace detail {

// What a connection handle reaches through a weak pointer: the receivers of one hook.
class HookSlots {
public:
    virtual ~HookSlots() = default;
    virtual void remove(std::uint64_t id) = 0;
    virtual bool contains(std::uint64_t id) const = 0;
};

} // namespace detail

// Handle to one receiver of a Hook. Dropping the handle leaves the receiver in place; a
// receiver added with an owner goes with its owner anyway. The handle holds the hook weakly:
// it is safe to use after the receiver or the hook is gone.
class HookConnection {
public:
    HookConnection() = default;
    HookConnection(std::weak_ptr<detail::HookSlots> list, std::uint64_t id) : m_slots(std::move(list)), m_id(id) {}
    HookConnection(HookConnection &&other) noexcept
        : m_slots(std::move(other.m_slots)), m_id(std::exchange(other.m_id, 0))
    {
    }
    HookConnection &operator=(HookConnection &&other) noexcept
    {
        m_slots = std::move(other.m_slots);
        m_id = std::exchange(other.m_id, 0);
        return *this;
    }
    HookConnection(const HookConnection &) = delete;
    HookConnection &operator=(const HookConnection &) = delete;

    void disconnect()
    {
        if (auto receivers = m_slots.lock())
            receivers->remove(m_id);
        m_slots.reset();
    }
    bool connected() const
    {
        const auto receivers = m_slots.lock();
        return receivers && receivers->contains(m_id);
    }

private:
    std::weak_ptr<detail::HookSlots> m_slots;
    std::uint64_t m_id = 0;
};

// Removes its receiver when it goes out of scope, for a receiver that serves one operation:
//
//   ScopedHookConnection lido(ds.afterPost.add([&](Dataset &d) { ... }));
//   ds.post();
class ScopedHookConnection {
public:
    ScopedHookConnection() = default;
    explicit ScopedHookConnection(HookConnection c) : m_c(std::move(c)) {}
    ScopedHookConnection(ScopedHookConnection &&) noexcept = default;
    ScopedHookConnection &operator=(ScopedHookConnection &&other) noexcept
    {
        if (this != &other) {
            m_c.disconnect();
            m_c = std::move(other.m_c);
        }
        return *this;
    }
    ~ScopedHookConnection() { m_c.disconnect(); }

    void disconnect() { m_c.disconnect(); }
    bool connected() const { return m_c.connected(); }
    // Hands the receiver back to the caller's keeping: it stays after this object goes.
    HookConnection release() { return std::move(m_c); }

private:
    HookConnection m_c;
};

// An event with many receivers, the dataset's and field's replacement for a single callback.
// The module that owns a dataset installs its rules (commit after post or delete, reopening) with
// addRule: they run first, in the order added, and nobody can remove them. Screens add
// receivers, each tied to an owner QObject (removed when the owner is destroyed) or to the
// returned connection; receivers run after the rules, in the order added.
//
// A receiver refuses the operation by throwing: the exception stops the remaining receivers
// and propagates to whoever started the operation. Receivers may add or remove receivers
// while the hook runs: one removed before its turn is not called, one added during the call
// waits for the next. The hook and the owners may be destroyed in either order. Like the
// datasets it serves, a hook belongs to one thread.
//
//   ds.afterPost.addRule([](Dataset &d) { d.transaction().commitRetaining(); });
//   ds.beforePost.add(this, [this](Dataset &d) { Entra1BeforePost(d); });
//   HookConnection c = ds.afterScroll.add([&](Dataset &) { ++moves; });
//   c.disconnect();
template <class Arg>
class Hook {
public:
    using Fn = std::function<void(Arg &)>;

    Hook() = default;
    Hook(Hook &&) noexcept = default;
    Hook(const Hook &) = delete;
    Hook &operator=(const Hook &) = delete;
    Hook &operator=(Hook &&) = delete;
    Hook &operator=(Fn) = delete;
    ~Hook()
    {
        if (m_slots)
            m_slots->close();
    }

    HookConnection add(const QObject *owner, Fn fn)
    {
        Q_ASSERT_X(owner, "Hook::add", "a receiver tied to an owner needs the owner");
        Slots &s = entries();
        Entry &e = s.append(std::move(fn), false);
        if (owner) {
            e.ownerConnection = QObject::connect(owner, &QObject::destroyed,
                                                 [weak = std::weak_ptr<Slots>(m_slots), id = e.id] {
                                                     if (auto alive = weak.lock())
                                                         alive->remove(id);
                                                 });
        }
        return HookConnection(m_slots, e.id);
    }
    HookConnection add(Fn fn)
    {
        Entry &e = entries().append(std::move(fn), false);
        return HookConnection(m_slots, e.id);
    }
    void addRule(Fn fn) { entries().append(std::move(fn), true); }

    void operator()(Arg &a) const
    {
        if (!m_slots)
            return;
        // Kept alive for the whole call: a receiver may destroy the hook's owner.
        const std::shared_ptr<Slots> s = m_slots;
        s->run(a);
    }
    bool empty() const { return !m_slots || m_slots->liveCount() == 0; }

private:
    struct Entry {
        std::uint64_t id = 0;
        Fn fn;
        QMetaObject::Connection ownerConnection;
        bool removed = false;
    };

    class Slots final : public detail::HookSlots {
    public:
        ~Slots() override { close(); }

        Entry &append(Fn fn, bool rule)
        {
            auto e = std::make_unique<Entry>();
            e->id = m_nextId++;
            e->fn = std::move(fn);
            auto &list = rule ? m_rules : m_receivers;
            list.push_back(std::move(e));
            return *list.back();
        }

        void remove(std::uint64_t id) override
        {
            for (auto &e : m_receivers) {
                if (e->id == id && !e->removed) {
                    e->removed = true;
                    QObject::disconnect(e->ownerConnection);
                    m_garbage = true;
                    break;
                }
            }
            compact();
        }

        bool contains(std::uint64_t id) const override
        {
            if (m_closed)
                return false;
            for (const auto &e : m_receivers)
                if (e->id == id)
                    return !e->removed;
            return false;
        }

        size_t liveCount() const
        {
            if (m_closed)
                return 0;
            size_t n = m_rules.size();
            for (const auto &e : m_receivers)
                n += e->removed ? 0 : 1;
            return n;
        }

        // Entries are held by pointer and erased only when no call is running, so a receiver
        // that removes itself or others finishes on a function that still exists.
        void run(Arg &a)
        {
            struct Depth {
                Slots &s;
                explicit Depth(Slots &owner) : s(owner) { ++s.m_depth; }
                ~Depth()
                {
                    --s.m_depth;
                    s.compact();
                }
            } depth(*this);
            for (size_t i = 0, n = m_rules.size(); i < n && !m_closed; ++i)
                m_rules[i]->fn(a);
            for (size_t i = 0, n = m_receivers.size(); i < n && !m_closed; ++i) {
                Entry &e = *m_receivers[i];
                if (!e.removed && e.fn)
                    e.fn(a);
            }
        }

        // The hook is gone: nothing more runs, and owners no longer call back.
        void close()
        {
            if (m_closed)
                return;
            m_closed = true;
            for (auto &e : m_receivers)
                QObject::disconnect(e->ownerConnection);
        }

    private:
        void compact()
        {
            if (m_depth > 0 || !m_garbage)
                return;
            m_garbage = false;
            std::erase_if(m_receivers, [](const std::unique_ptr<Entry> &e) { return e->removed; });
        }

        std::vector<std::unique_ptr<Entry>> m_rules;
        std::vector<std::unique_ptr<Entry>> m_receivers;
        std::uint64_t m_nextId = 1;
        int m_depth = 0;
        bool m_garbage = false;
        bool m_closed = false;
    };

    Slots &entries()
    {
        if (!m_slots)
            m_slots = std::make_shared<Slots>();
        return *m_slots;
    }

    std::shared_ptr<Slots> m_slots;
};
