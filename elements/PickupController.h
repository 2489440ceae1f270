// The pickup's controller: holds the effect the pickup gives and starts it
// when the pickup touches the player. Once collected, the player's controller
// runs the effect's countdown through the pickup's update.
#pragma once

#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <string>

#include "model/LevelElement.h"
#include "model/LevelElementController.h"

class Pickup;
class Player;

class PickupController : public LevelElementController {
public:
    enum Effect { None = 0, IncreasedJump = 1, IncreasedSpeed = 2, PauseTime = 3 };

    // What a pickup does to the player, for how long, and undoing it.
    class IEffectHandler {
    public:
        virtual ~IEffectHandler() = default;
        virtual Effect getEffect() const = 0;
        // Seconds.
        virtual float getDuration() const = 0;
        virtual void setDuration(float seconds) = 0;
        virtual void update(float dt) = 0;
        // The pickup touched the player.
        virtual void apply(LevelElement& pickup, Player& player) = 0;
        // Whether an applied effect is still counting down.
        virtual bool isRunning() const { return false; }

    private:
        friend class boost::serialization::access;
        // Stores nothing of its own.
        template <class Archive>
        void serialize(Archive&, const unsigned int) {}
    };
    typedef boost::shared_ptr<IEffectHandler> EffectHandlerPtr;
    typedef Notification<void(PickupController& pickup)> EffectEndedSignal;

    // Bound to its pickup, with no effect (20 seconds).
    explicit PickupController(Pickup& pickup);
    ~PickupController() override;

    // "Effect" ("none", "increased_jump", "increased_speed", "pause_time";
    // another word raises ValidationException and changes nothing) and
    // "Duration" (seconds; negative values are ignored).
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    LevelElementController* clone(LevelElement& newElement) const override;
    // Only the effect's countdown runs; when it runs out, the effect-ended
    // notification fires.
    void update(float dt) override;
    LevelElement& getElement() override;
    const LevelElement& getElement() const override;

    // A new handler for the effect, keeping the duration; for the three real
    // effects the pickup takes that effect's idol mesh. The old handler no
    // longer hears the pickup's touches (a running effect is not undone).
    // Values outside the four effects change nothing.
    void setEffect(int effect);
    Effect getEffect() const;
    // Ignored when negative.
    void setDuration(float seconds);
    float getDuration() const;
    const EffectHandlerPtr& getEffectHandler() const { return mEffectHandler; }
    boost::signals2::connection connectEffectEnded(const EffectEndedSignal::slot_type& slot);

    // The text forms of the effects; parseEffect gives -1 for other text.
    static std::string effectName(int effect);
    static int parseEffect(const std::string& name);
    static EffectHandlerPtr makeHandler(Effect effect, float duration);

private:
    friend class boost::serialization::access;
    PickupController() = default;
    PickupController(const PickupController& other, Pickup& newPickup);
    void connect();
    void subscribeHandler();
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    Pickup* mElement = nullptr;
    EffectHandlerPtr mEffectHandler;
    boost::signals2::scoped_connection mApplyConnection;
    EffectEndedSignal mEffectEnded;
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(PickupController::IEffectHandler)
BOOST_CLASS_EXPORT_KEY2(PickupController::IEffectHandler, "PickupController::IEffectHandler")
BOOST_CLASS_EXPORT_KEY2(PickupController, "PickupController")
