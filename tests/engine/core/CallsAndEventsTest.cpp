// Delayed calls by name and static events.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "tests/support/TestSupport.h"

namespace {
// Covers two ways of reaching an object later: calls scheduled by name on a component, and events
// broadcast to subscribers. Timer's methods append to this shared list, which the fixture clears
// before each test, and stepping frames makes due calls run. The event tests use objects with
// their own counters or output lists, and check order, matching, and what happens when subscribers
// are added or die around a broadcast.
std::vector<std::string> fired;

class Timer : public Component {
 public:
  Timer() {
    // CallLater finds methods by these names; one that is not registered, such as Nope below, is
    // logged instead.
    Callable("A", &Timer::A);
    Callable("B", &Timer::B);
    Callable("Chain", &Timer::Chain);
  }
  // Time in hundredths of a second, rounded by the 0.5: a clock reading 0.0499 still gives A@5.
  void A() { fired.push_back("A@" + std::to_string(static_cast<int>(Time::Now() * 100 + 0.5))); }
  void B() { fired.push_back("B"); }
  void Chain() {
    fired.push_back("Chain");
    CallLater("B", 0.0f);
  }
};

class CallsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fired.clear();
    Scenes::BuildNow([this](Scene& s) { t = s.CreateNode("t")->AddComponent<Timer>(); });
  }
  Timer* t = nullptr;
};

TEST_F(CallsTest, FireInDueOrderThenSchedulingOrder) {
  t->CallLater("B", 0.10f);
  t->CallLater("A", 0.05f);
  t->CallLater("A", 0.10f);
  Frames(10, 0.01f);
  // A at 0.05 is due first; B and the second A share 0.10, so B, scheduled earlier, goes ahead.
  EXPECT_EQ(fired, (std::vector<std::string>{"A@5", "B", "A@10"}));
}

TEST_F(CallsTest, CancelByNameAndAll) {
  t->CallLater("A", 0.1f);
  t->CallLater("B", 0.1f);
  t->CancelCalls("A");
  EXPECT_FALSE(t->IsCallPending("A"));
  EXPECT_TRUE(t->IsCallPending("B"));
  // Ten default frames of 0.02 s make 0.2 s, well past the 0.1 s delay, so a surviving A would
  // have shown.
  Frames(10);
  EXPECT_EQ(fired, std::vector<std::string>{"B"});
  t->CallLater("A", 0.1f);
  t->CallLater("B", 0.1f);
  t->CancelCalls();
  Frames(10);
  EXPECT_EQ(fired, std::vector<std::string>{"B"});
}

TEST_F(CallsTest, NothingFiresAtTimeScaleZeroAndTimeResumesWhereItStopped) {
  t->CallLater("B", 0.1f);
  Frames(2);  // 0.04 s
  Time::SetScale(0.0f);
  Frames(100);
  EXPECT_TRUE(fired.empty());
  Time::SetScale(1.0f);
  Frames(2);
  EXPECT_TRUE(fired.empty()) << "only 0.08 s of game time so far";
  // The fifth running frame brings game time to 0.10 s; the 100 frames at scale zero added
  // nothing.
  Frames(1);
  EXPECT_EQ(fired, std::vector<std::string>{"B"});
}

TEST_F(CallsTest, ZeroDelayFromInsideACallWaitsForTheNextFrame) {
  t->CallLater("Chain", 0.0f);
  Frames(1);
  EXPECT_EQ(fired, std::vector<std::string>{"Chain"});
  // B waits a frame even at zero delay, so a method that keeps rescheduling itself cannot trap one
  // frame in an endless loop.
  Frames(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"Chain", "B"}));
}

TEST_F(CallsTest, UnknownNameLogsAndDestroyedTargetDropsItsCalls) {
  t->CallLater("Nope", 0.1f);
  EXPECT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].find("'Nope'"), std::string::npos);
  t->CallLater("B", 0.1f);
  // The component dies when the next frame ends, before B's 0.1 s are up, and the pending call
  // goes with it.
  Component::Destroy(t);
  Frames(10);
  EXPECT_TRUE(fired.empty());
}

// ---- events ----
struct Listener : Object {
  Listener(std::vector<std::string>* o, std::string i) : out(o), id(std::move(i)) {}
  std::vector<std::string>* out;
  std::string id;
  void OnPing(int v) { out->push_back(id + std::to_string(v)); }
  void OnOther(int v) { out->push_back(id + "other" + std::to_string(v)); }
};

TEST(EventTest, IdentityOrderAndBroadcastSnapshot) {
  Event<int> e;
  std::vector<std::string> out;
  Listener a{&out, "a"}, b{&out, "b"};
  e.Add(&a, &Listener::OnPing);
  e.Add(&b, &Listener::OnPing);
  e.Add(&a, &Listener::OnPing);  // twice: runs twice
  e.Raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a1"}));
  e.Remove(&a, &Listener::OnOther);  // never added: harmless
  e.Remove(&b, &Listener::OnOther);
  EXPECT_EQ(e.Count(), 3);
  // The entries are a, b, a. Dropping the last a leaves a before b; dropping the first would give
  // b2, a2 below.
  e.Remove(&a, &Listener::OnPing);  // drops the last matching entry
  out.clear();
  e.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a2", "b2"}));
  e.RemoveAll(&a);
  out.clear();
  e.Raise(3);
  EXPECT_EQ(out, (std::vector<std::string>{"b3"}));
}

struct Mutator : Object {
  explicit Mutator(Event<>* ev) : e(ev) {}
  Event<>* e;
  int calls = 0;
  void Fire() {
    ++calls;
    e->Add(this, &Mutator::Fire);  // joins later broadcasts only
  }
};

TEST(EventTest, ChangesDuringABroadcastAffectOnlyLaterOnes) {
  Event<> e;
  Mutator m{&e};
  e.Add(&m, &Mutator::Fire);
  e.Raise();
  EXPECT_EQ(m.calls, 1);
  EXPECT_EQ(e.Count(), 2);
  // Two entries run here, taking calls from 1 to 3, though each of them adds another.
  e.Raise();
  EXPECT_EQ(m.calls, 3);
}

// Subscribers that die without unsubscribing: before a broadcast, during one (destroyed by
// an earlier handler), and with a new subscriber taking the dead one's handle slot.
struct Killer : Object {
  std::unique_ptr<Listener>* victim = nullptr;
  void OnPing(int) { victim->reset(); }
};

TEST(EventTest, ADeadSubscriberIsNeverCalledAndDropsOut) {
  enum Death { kBeforeTheBroadcast, kDuringTheBroadcast, kSlotReused };
  for (Death death : {kBeforeTheBroadcast, kDuringTheBroadcast, kSlotReused}) {
    SCOPED_TRACE(death);
    Event<int> e;
    std::vector<std::string> out;
    Listener survivor{&out, "s"};
    Killer killer;
    auto doomed = std::make_unique<Listener>(&out, "d");
    killer.victim = &doomed;
    // Subscribed ahead of doomed, so it destroys that listener after the broadcast has begun but
    // before its turn comes.
    if (death == kDuringTheBroadcast) e.Add(&killer, &Killer::OnPing);
    e.Add(doomed.get(), &Listener::OnPing);
    e.Add(&survivor, &Listener::OnPing);
    std::unique_ptr<Listener> heir;
    if (death != kDuringTheBroadcast) {
      doomed.reset();
      EXPECT_EQ(e.Count(), 1) << "only the survivor is counted";
    }
    if (death == kSlotReused) {
      heir = std::make_unique<Listener>(&out, "h");  // likely at the dead one's address and slot
      e.Remove(heir.get(), &Listener::OnPing);  // not subscribed: must not remove the dead entry's twin
    }
    e.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"s1"}));
    // When the death comes mid-broadcast the killer is still subscribed beside the survivor, hence
    // 2. Its second run resets an already empty pointer, which does nothing.
    EXPECT_EQ(e.Count(), death == kDuringTheBroadcast ? 2 : 1);
    out.clear();
    e.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"s2"}));
  }
}

// A component that dies in the world without unsubscribing is not called either.
struct Pinged : Component {
  int calls = 0;
  void OnPing() { ++calls; }
};

TEST_F(CallsTest, ADestroyedComponentLeavesTheEventItForgotToLeave) {
  Event<> e;
  Pinged* p = Node::Create("pinged")->AddComponent<Pinged>();
  e.Add(p, &Pinged::OnPing);
  e.Raise();
  EXPECT_EQ(p->calls, 1);
  Node::Destroy(p->GetNode());
  Frames(1);
  EXPECT_EQ(e.Count(), 0);
  e.Raise();  // would touch freed memory if the entry were kept (the sanitizer build checks)
}
}  // namespace
