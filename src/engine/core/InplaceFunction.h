// A callable with its storage inside the object: no heap, ever. Used for the callbacks of
// tweens, waits and routine conditions, which are created by the hundred in a battle.
// A capture larger than Capacity is a compile error, not a silent allocation.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
        static_assert(sizeof(D) <= Capacity, "capture too large for InplaceFunction");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned capture");
        ::new (static_cast<void*>(&storage_)) D(std::forward<F>(f));
        ops_ = &OpsFor<D>::table;
    }

    InplaceFunction(const InplaceFunction& other) {
        if (other.ops_) {
            other.ops_->copy(&storage_, &other.storage_);
            ops_ = other.ops_;
        }
    }
    InplaceFunction(InplaceFunction&& other) noexcept {
        if (other.ops_) {
            other.ops_->move(&storage_, &other.storage_);
            ops_ = other.ops_;
            other.Reset();
        }
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->copy(&storage_, &other.storage_);
                ops_ = other.ops_;
            }
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) {
                other.ops_->move(&storage_, &other.storage_);
                ops_ = other.ops_;
                other.Reset();
            }
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        return ops_->call(const_cast<void*>(static_cast<const void*>(&storage_)),
                          std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (ops_) {
            ops_->destroy(&storage_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };
    template <class D>
    struct OpsFor {
        static R Call(void* p, Args&&... args) {
            return (*static_cast<D*>(p))(std::forward<Args>(args)...);
        }
        static void Copy(void* dst, const void* src) {
            if constexpr (std::is_copy_constructible_v<D>) {
                ::new (dst) D(*static_cast<const D*>(src));
            } else {
                ::new (dst) D(std::move(*const_cast<D*>(static_cast<const D*>(src))));
            }
        }
        static void Move(void* dst, void* src) { ::new (dst) D(std::move(*static_cast<D*>(src))); }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops table{&Call, &Copy, &Move, &Destroy};
    };

    // The table first: a call reads it and then the first bytes of the callable, which lie
    // next to it.
    const Ops* ops_ = nullptr;
    alignas(std::max_align_t) unsigned char storage_[Capacity];
};

}  // namespace engine
