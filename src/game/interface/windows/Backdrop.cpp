/*
 * Fades a single sprite in and out behind the window in front and switches its collider along with
 * it. Show and Hide both set _isShowing, start a new fade through Fade and leave the last step to
 * that fade's completion callback. Both also read _fade right after Fade, because an empty handle
 * means there is nothing to wait for.
 */
#include "game/interface/windows/Backdrop.hpp"

#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TweenManager.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"

namespace pv {

void Backdrop::Awake() { GetGameObject().SetActive(false); }

SpriteRenderer* Backdrop::Sprite() {
    // The level may list the sprite after the backdrop, so it is looked up on first use.
    if (_spriteRenderer == nullptr) {
        _spriteRenderer = GetGameObject().GetComponent<SpriteRenderer>();
        // Runs once, when the sprite is first found: alpha goes to 0 so the first fade starts from
        // clear instead of the level's colour.
        if (_spriteRenderer != nullptr) {
            Color color = _spriteRenderer->GetColor();
            color.a = 0.0f;
            _spriteRenderer->SetColor(color);
        }
    }
    return _spriteRenderer;
}

bool Backdrop::IsActive() const { return GetGameObject().ActiveSelf(); }

void Backdrop::SetTarget(InterfaceWindow* window) {
    _activeWindow = window != nullptr ? Handle<InterfaceWindow>(*window) : Handle<InterfaceWindow>();
}

void Backdrop::Show(InterfaceWindow& activeWindow) {
    SetTarget(&activeWindow);
    Show();
}

void Backdrop::SetBlocking(bool blocking) {
    if (Collider2D* collider = GetGameObject().GetComponent<Collider2D>()) collider->SetEnabled(blocking);
}

void Backdrop::Show() {
    InterfaceElement::Show();
    GetGameObject().SetActive(true);
    SetBlocking(true);
    _isShowing = true;
    Fade(ShownAlpha);
    Sequence* fade = _fade.Get();
    // Without a sprite, Fade leaves _fade empty. The object stays active and blocks touches all
    // the same; just the showing flag is dropped.
    if (fade == nullptr) {
        _isShowing = false;
        return;
    }
    fade->OnComplete([this] {
        GetGameObject().SetActive(true);
        _isShowing = false;
    });
}

void Backdrop::Hide() {
    InterfaceElement::Hide();
    // With no window left the world is the player's again at once, not after the fade.
    SetBlocking(false);
    _isShowing = false;
    Fade(0.0f);
    Sequence* fade = _fade.Get();
    if (fade == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    fade->OnComplete([this] {
        // The flag is read when the fade ends, not when Hide starts.
        if (!_isShowing) GetGameObject().SetActive(false);
    });
}

void Backdrop::Fade(float alpha) {
    _fade.Kill();
    _fade.Reset();
    SpriteRenderer* sprite = Sprite();
    if (sprite == nullptr) return;
    Sequence& fade = Engine::Current().Tweens().CreateSequence(Life());
    fade.Append(FadeTo(*sprite, alpha, FadeSeconds));
    _fade = fade;
}

void Backdrop::OnPointerDown(const Finger&) {
    InterfaceWindow* window = _activeWindow.Get();
    // A window marked heldOpen ignores the press even if its backdrop may close it.
    if (window != nullptr && window->backdropCanClose && !window->heldOpen) window->Close();
}

}  // namespace pv
