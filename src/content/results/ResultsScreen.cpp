// The results screen: the money counter (top), then in the panel layer, over the kit's backdrop, the
// leaderboard card, the place flag with the prize, and the multiplier panel (bar, claim button, get link)
// or, after places 4 and 5, the need-more sign and the lose button; the payout's coins fly over everything
// to the counter.
#include <string>
#include <vector>

#include "content/lobby/MenuLayout.h"
#include "content/lobby/MenuPartsKit.h"
#include "content/lobby/StateMotion.h"
#include "content/results/ResultsClips.h"
#include "content/results/ResultsContent.h"
#include "platform/SceneData.h"
#include "results/LeaderboardManager.h"
#include "results/MoneyUIAnim.h"
#include "results/MultiplierAnimationEvents.h"
#include "results/PodiumManager.h"

namespace content::results {

using namespace platform;
using namespace values;
using menu::Coin;
using menu::Decor;

namespace {

constexpr Color kPill{0.12f, 0.14f, 0.19f, 0.78f};

// The layout values are from the screen's middle at 720 x 1280. Everything below the counter keeps its distance
// from the foot of the screen, so that on a phone whose safe area is shorter it still stands above the banner.
void FromFoot(GameObject* o, Vector2 fromMiddle, Vector2 size) { Place(o, {fromMiddle.x, 640 + fromMiddle.y}, size, {0.5f, 0}); }

Text* Label(Transform* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& text, float font,
            Color colour = palette::kTextLight, TextAnchor align = TextAnchor::MiddleCenter) {
    return MakeText(parent, name, at, size, text, font, colour, align);
}

// One leaderboard row: flag, rank, name, score.
LeaderboardCell* MakeRow(Transform* parent, const std::string& name, float y, bool player) {
    Image* back = MakeImage(parent, name, {0, y}, {kRowWidth, kRowHeight}, player ? kPlayerRow : kOtherRow, "panel", 14);
    back->raycastTarget = false;
    Transform* r = &back->transform();
    const Color ink = player ? palette::kTextLight : palette::kTextDark;
    auto* cell = back->gameObject().AddComponent<LeaderboardCell>();
    cell->order = Label(r, name + "Order", {-212, 0}, {110, 40}, "", kRowFont, ink, TextAnchor::MiddleLeft);
    cell->flag = Decor(r, name + "Flag", {-118, 0}, {50, 34}, Color::White());
    cell->name = Label(r, name + "Name", {22, 0}, {210, 40}, "", kRowFont, ink, TextAnchor::MiddleLeft);
    cell->score = Label(r, name + "Score", {206, 0}, {130, 40}, "", kRowFont, ink, TextAnchor::MiddleRight);
    for (Text* t : {cell->order, cell->name, cell->score}) {
        if (!player) t->outlineWidth = 0;
        t->bestFit = true;
    }
    return cell;
}

void BuildLeaderboard(Transform* canvas, PodiumManager& podium) {
    // The leaderboard shows first and stays: the kit's backdrop under it shades the screen for every panel
    // of the results, and nothing behind them takes a press.
    GameObject* board = GameObject::CreateUI("leaderBoard", canvas);
    Stretch(board);
    AddBackdrop(&board->transform, /*catchesPointer*/ true);
    Image* card = MakePanel(&board->transform, "leaderBoardCard", kBoardAt, kBoardSize);
    FromFoot(&card->gameObject(), kBoardAt, kBoardSize);
    card->raycastTarget = false;
    Transform* c = &card->transform();
    Label(c, "leaderBoardTitle", {0, kBoardSize.y * 0.5f - 28}, {400, 40}, "LEADERBOARD", kBoardTitleFont,
          palette::kTextDark)->outlineWidth = 0;

    auto* manager = board->AddComponent<LeaderboardManager>();
    for (const char* f : kFlags) manager->flags.push_back({f});
    GameObject* scroll = GameObject::CreateUI("scrollCellsParent", c);
    Place(scroll, {0, 0}, {kRowWidth, kBoardSize.y - 56});
    manager->scrollCellsParent = &scroll->transform;
    GameObject* top = GameObject::CreateUI("cellTop", &scroll->transform);
    Place(top, kScrollTopAt, {10, 10});
    GameObject* down = GameObject::CreateUI("cellDown", &scroll->transform);
    Place(down, kScrollDownAt, {10, 10});
    manager->cellTop = &top->transform;
    manager->cellDown = &down->transform;
    manager->cellTemplate = [](Transform* parent) {
        LeaderboardCell* row = MakeRow(parent, "scrollCell", 0, false);
        return &row->gameObject();
    };
    // While the neighbours' rows show, the rows still scrolling out stay behind an opaque sheet of the colour
    // the card shows over the backdrop, instead of peeking through the gaps.
    Image* sheet = Decor(c, "rowsSheet", {0, (kRowY[0] + kRowY[3]) * 0.5f}, {kRowWidth + 16, kRowY[0] - kRowY[3] + kRowHeight + 8},
                         kCardOverBackdrop);
    manager->cell_1 = MakeRow(c, "cell_1", kRowY[0], false);
    manager->cell_2 = MakeRow(c, "cell_2", kRowY[1], false);
    manager->cell_3 = MakeRow(c, "cell_3", kRowY[2], false);
    manager->cell_Player = MakeRow(c, "cell_Player", kRowY[3], true);
    manager->cell_Player->transform().localScale = {0.88586f, 0.88586f, 1};
    GameObject* neighbour = &manager->cell_1->gameObject();
    menuparts::ShowWhen(&sheet->gameObject(), [neighbour] { return neighbour->activeSelf(); });
    Image* blur = Decor(c, "blurredImage", {0, -12}, {kRowWidth + 16, kBoardSize.y - 60}, Color(1, 1, 1, 0.55f), "panel", 16);
    manager->blurredImage = &blur->gameObject();
    manager->blurredImage->SetActive(false);

    podium.leaderBoard = board;
    board->SetActive(false);
}

void BuildPlaceFlag(Transform* canvas, PodiumManager& podium) {
    GameObject* flagRoot = GameObject::CreateUI("placeFlag", canvas);
    FromFoot(flagRoot, {0, 0}, {720, 1280});
    auto* animator = flagRoot->AddComponent<Animator>();
    animator->controller = "ui";
    animator->AddTransition("AnimStart", "FlagIn");
    auto* motion = flagRoot->AddComponent<StateMotion>();
    motion->animator = animator;
    motion->motions["FlagIn"] = {StateMotion::Kind::Enter, {}, kFlagPopSeconds};

    Image* ribbon = Decor(&flagRoot->transform, "flagOrderImage", kFlagAt, kFlagSize, kPlaces[0].ribbon, kPlaces[0].sprite, 26);
    ribbon->lipColor = Color(0, 0, 0, 0.25f);
    ribbon->lipHeight = 6;
    Text* place = Label(&ribbon->transform(), "flagOrderText", {0, 3}, kFlagSize - Vector2{24, 16}, "", kFlagFont);
    auto* view = ribbon->gameObject().AddComponent<PlaceFlagView>();
    view->image = ribbon;
    view->label = place;
    for (const PlaceLook& p : kPlaces) {
        view->looks.push_back({p.sprite, p.ribbon, p.text});
        podium.orders.push_back({p.sprite});
    }
    podium.flagOrderImage = ribbon;

    Image* prize = Decor(&flagRoot->transform, "prizePill", kPrizeAt, kPrizeSize, kPill, "track", kPrizeSize.y * 0.5f);
    Coin(&prize->transform(), "prizeCoin", {-kPrizeSize.x * 0.5f + 40, 0}, 54);
    podium.CoinText = Label(&prize->transform(), "CoinText", {22, 0}, {kPrizeSize.x - 100, kPrizeSize.y - 12}, "0", kPrizeFont);
    flagRoot->SetActive(false);
}

void BuildMultiplierPanel(Transform* canvas, PodiumManager& podium) {
    MultiplierValues& mv = podium.multiplierValues;
    Image* panel = MakePanel(canvas, "multiplierPanel", kPanelAt, kPanelSize);
    FromFoot(&panel->gameObject(), kPanelAt, kPanelSize);
    panel->raycastTarget = false;
    Transform* p = &panel->transform();
    mv.multiplierPanel = &panel->gameObject();

    // The bar: five segments with their labels, and the pointer the bar's clip moves.
    Image* bar = Decor(p, "multiplierBar", kBarAt, kBarSize, palette::kTrack, "track", 20);
    auto* events = bar->gameObject().AddComponent<MultiplierAnimationEvents>();
    events->color = kLabelHighlight;
    auto* barAnimator = bar->gameObject().AddComponent<Animator>();
    barAnimator->controller = "ui";
    barAnimator->Play("Sweep");
    auto* clip = bar->gameObject().AddComponent<MultiplierBarClip>();
    clip->animator = barAnimator;
    clip->events = events;
    clip->step = kBarStep;
    const float segment = (kBarSize.x - 12) / 5;
    for (int i = 0; i < 5; ++i) {
        const float x = -kBarSize.x * 0.5f + 6 + segment * (static_cast<float>(i) + 0.5f);
        Image* s = Decor(&bar->transform(), "multiplierSegment" + std::to_string(i), {x, 0}, {segment - 6, kBarSize.y - 14},
                         kSegmentColours[i], "panel", 12);
        s->lipColor = Color(0, 0, 0, 0.22f);
        s->lipHeight = 4;
        Text* t = Label(&bar->transform(), "multiplierText" + std::to_string(i), {x, 0}, {segment - 10, kBarSize.y - 20},
                        "x" + std::to_string(kBarMultipliers[i]), kBarLabelFont);
        events->texts.push_back(t);
        clip->multipliers.push_back(kBarMultipliers[i]);
        clip->labelX.push_back(x);
    }
    Image* pointer = Decor(&bar->transform(), "multiplierPointer", {clip->labelX[0], kBarSize.y * 0.5f + 10}, {40, 40},
                           Color::White(), "arrow_down");
    clip->pointer = &pointer->transform();
    mv.multiplierAnimator = barAnimator;

    // Claim: the multiplied prize above the button, the button with the ad badge.
    GameObject* claimTexts = GameObject::CreateUI("claimTexts", p);
    Place(claimTexts, {0, 0}, kPanelSize);
    auto* textAnimator = claimTexts->AddComponent<Animator>();
    textAnimator->controller = "ui";
    textAnimator->Play("Pulse");
    podium.textColorAnimator = textAnimator;
    Image* moneyPill = Decor(&claimTexts->transform, "claimMoneyPill", kClaimMoneyAt, kClaimMoneySize, Color::Clear());
    // The coin hugs the number, which grows to the right: the pair stays near the middle for usual prizes.
    Coin(&moneyPill->transform(), "claimMoneyCoin", {-54, 0}, 48);
    mv.claimMoneyText = Label(&moneyPill->transform(), "claimMoneyText", {74, 0}, {200, kClaimMoneySize.y},
                              "+0", kClaimMoneyFont, palette::kMoney, TextAnchor::MiddleLeft);
    mv.claimMoneyText->outlineColor = palette::kMoneyRim;

    Button* claim = MakeButton(&claimTexts->transform, "claimButton", kClaimAt, kClaimSize, "CLAIM X0", ButtonStyle::AdOffer, kClaimFont);
    menuparts::AddAdBadge(claim);
    mv.claimValueText = claim->gameObject().GetComponentInChildren<Text>();
    mv.claimValueText->gameObject().name = "claimValueText";
    podium.claimButton = claim;
    claim->AddListener(&podium, &PodiumManager::GetButtonClicked);
    auto* pulse = claimTexts->AddComponent<PulseClip>();
    pulse->animator = textAnimator;
    pulse->targets = {&moneyPill->transform()};

    // The plain prize: a small link that grows in a while after the panel opens.
    Button* get = MakeButton(p, "getMoneyButton", kGetAt, kGetSize, "Get 0", ButtonStyle::Link, kGetFont);
    mv.getMoneyButton = get;
    mv.getMoneyText = get->gameObject().GetComponentInChildren<Text>();
    mv.getMoneyText->gameObject().name = "getMoneyText";
    mv.getMoneyText->color = palette::kTextDark.WithAlpha(0.75f);
    mv.getMoneyText->outlineWidth = 0;
    get->interactable = false;
    get->transform().localScale = {0, 0, 1};
    auto* uiEvents = get->gameObject().AddComponent<UIAnimationEvents>();
    uiEvents->getButton = get;
    auto* getAnimator = get->gameObject().AddComponent<Animator>();
    getAnimator->controller = "ui";
    // The controller and the hook share their object, so the hook is there whenever the state ends.
    getAnimator->AddState(GrowInClip::kGrowing, kGetGrowSeconds, GrowInClip::kShown, [uiEvents] { uiEvents->GetButtoActive(); });
    getAnimator->Play(GrowInClip::kGrowing);
    getAnimator->SetEnabled(false);
    get->gameObject().AddComponent<GrowInClip>()->animator = getAnimator;
    mv.getMoneyAnimator = getAnimator;
    get->AddListener(&podium, &PodiumManager::LoseItButtonClicked);

    mv.multiplierPanel->SetActive(false);
}

void BuildLoseChoice(Transform* canvas, PodiumManager& podium) {
    Image* sign = MakeImage(canvas, "needMore", kNeedMoreAt, kNeedMoreSize, palette::kWarning, "panel", 24);
    FromFoot(&sign->gameObject(), kNeedMoreAt, kNeedMoreSize);
    sign->raycastTarget = false;
    sign->lipColor = Color(0, 0, 0, 0.25f);
    sign->lipHeight = 5;
    Label(&sign->transform(), "needMoreText", {0, 2}, kNeedMoreSize - Vector2{30, 14}, "TRAIN MORE TO WIN!", kNeedMoreFont);
    podium.needMore = &sign->gameObject();
    podium.needMore->SetActive(false);

    Button* lose = MakeButton(canvas, "loseButton", kLoseAt, kLoseSize, "CONTINUE", ButtonStyle::Primary, kLoseFont);
    FromFoot(&lose->gameObject(), kLoseAt, kLoseSize);
    podium.loseButton = &lose->gameObject();
    lose->AddListener(&podium, &PodiumManager::LoseItButtonClicked);
    podium.loseButton->SetActive(false);
}

void BuildMoneyCounter(Transform* canvas, PodiumManager& podium) {
    Image* pill = Decor(canvas, "totalMoneyBG", kMoneyAt, kMoneySize, kPill, "track", kMoneySize.y * 0.5f);
    Place(&pill->gameObject(), kMoneyAt, kMoneySize, {0.5f, 1});
    Coin(&pill->transform(), "moneyCoin", {kMoneyCoinX, 0}, 58);
    podium.moneyText = Label(&pill->transform(), "moneyText", {24, 0}, {kMoneySize.x - 100, kMoneySize.y - 12}, "0", kMoneyFont);
}

void BuildCoinFlight(Transform* canvas, PodiumManager& podium) {
    GameObject* flight = GameObject::CreateUI("moneyUIAnim", canvas);
    Stretch(flight);
    auto* anim = flight->AddComponent<MoneyUIAnim>();
    GameObject* target = GameObject::CreateUI("moneyTarget", &flight->transform);
    Place(target, {kMoneyCoinX, kMoneyAt.y}, {10, 10}, {0.5f, 1});  // the counter's coin, which hangs from the top
    anim->target = &target->transform;
    for (int i = 0; i < kCoinCount; ++i) {
        Image* coin = Coin(&flight->transform, "moneys" + std::to_string(i), kPrizeAt, kCoinSize);
        FromFoot(&coin->gameObject(), kPrizeAt, {kCoinSize, kCoinSize});  // they burst from the prize
        coin->gameObject().SetActive(false);
        anim->moneys.push_back(coin);
    }
    anim->SetEnabled(false);
    podium.moneyUIAnim = anim;
}

}  // namespace

void BuildScreen(Transform* canvas, PodiumManager& podium) {
    // Stacking: the counter is HUD, under the backdrop; the panels in build order, the coins over them.
    BuildMoneyCounter(canvas, podium);
    const std::size_t hud = canvas->children().size();
    BuildLeaderboard(canvas, podium);
    BuildPlaceFlag(canvas, podium);
    BuildMultiplierPanel(canvas, podium);
    BuildLoseChoice(canvas, podium);
    BuildCoinFlight(canvas, podium);
    const std::vector<Transform*> built = canvas->children();
    for (std::size_t i = hud; i < built.size(); ++i) SetUiLayer(&built[i]->gameObject(), UiLayer::Panel);
    SortUiLayers(canvas);
}

}  // namespace content::results
