// Country flags, simplified to read at 40 px: stripes, crosses, discs and a star or two.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "backends/sdl/SpriteArt.h"

namespace desktop {

namespace {
using ColourAt = std::function<Color(float u, float v)>;  // u, v in 0..1 over the flag, v down
Color H(unsigned rgb) { return Color::Hex(rgb); }

ColourAt Horizontal(std::vector<Color> bands) {
    return [bands](float, float v) { return bands[std::min(bands.size() - 1, static_cast<std::size_t>(v * bands.size()))]; };
}
ColourAt Vertical(std::vector<Color> bands) {
    return [bands](float u, float) { return bands[std::min(bands.size() - 1, static_cast<std::size_t>(u * bands.size()))]; };
}
// Nordic cross: centre of the vertical bar at u = cx, widths in flag heights.
ColourAt Nordic(Color field, Color cross, Color inner = Color::Clear(), float cx = 0.36f) {
    return [=](float u, float v) {
        float du = std::fabs(u - cx) * 1.5f, dv = std::fabs(v - 0.5f);
        if (inner.a > 0 && (du < 0.07f || dv < 0.07f)) return inner;
        if (du < 0.13f || dv < 0.13f) return cross;
        return field;
    };
}
ColourAt Disc(Color field, Color disc, float r = 0.3f, float cx = 0.5f) {
    return [=](float u, float v) {
        float du = (u - cx) * 1.5f, dv = v - 0.5f;
        return du * du + dv * dv < r * r ? disc : field;
    };
}
// Signed distance to a five-pointed star centred at (cx, cy), in flag heights (u stretched by 1.5).
float StarSd(float u, float v, float cx, float cy, float r) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -1.5707963f + 3.14159265f * i / 5;
        float rr = i % 2 == 0 ? r : r * 0.42f;
        pts.push_back({cx * 1.5f + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return SdPolygon({u * 1.5f, v}, pts);
}

const std::map<std::string, ColourAt>& Flags() {
    static const std::map<std::string, ColourAt> flags = [] {
        std::map<std::string, ColourAt> f;
        f["de"] = Horizontal({H(0x1A1A1A), H(0xDD0000), H(0xFFCE00)});
        f["fr"] = Vertical({H(0x0055A4), H(0xFFFFFF), H(0xEF4135)});
        f["it"] = Vertical({H(0x009246), H(0xFFFFFF), H(0xCE2B37)});
        f["ie"] = Vertical({H(0x169B62), H(0xFFFFFF), H(0xFF883E)});
        f["be"] = Vertical({H(0x1A1A1A), H(0xFDDA24), H(0xEF3340)});
        f["ng"] = Vertical({H(0x008751), H(0xFFFFFF), H(0x008751)});
        f["ru"] = Horizontal({H(0xFFFFFF), H(0x0039A6), H(0xD52B1E)});
        f["nl"] = Horizontal({H(0xAE1C28), H(0xFFFFFF), H(0x21468B)});
        f["at"] = Horizontal({H(0xED2939), H(0xFFFFFF), H(0xED2939)});
        f["pl"] = Horizontal({H(0xFFFFFF), H(0xDC143C)});
        f["ua"] = Horizontal({H(0x0057B7), H(0xFFD700)});
        f["id"] = Horizontal({H(0xCE1126), H(0xFFFFFF)});
        f["eg"] = Horizontal({H(0xCE1126), H(0xFFFFFF), H(0x1A1A1A)});
        f["hu"] = Horizontal({H(0xCE2939), H(0xFFFFFF), H(0x477050)});
        f["bg"] = Horizontal({H(0xFFFFFF), H(0x00966E), H(0xD62612)});
        f["ee"] = Horizontal({H(0x0072CE), H(0x1A1A1A), H(0xFFFFFF)});
        f["lt"] = Horizontal({H(0xFDB913), H(0x006A44), H(0xC1272D)});
        f["co"] = [](float, float v) { return v < 0.5f ? H(0xFCD116) : v < 0.75f ? H(0x003893) : H(0xCE1126); };
        f["es"] = [](float, float v) { return (v < 0.25f || v > 0.75f) ? H(0xAA151B) : H(0xF1BF00); };
        f["se"] = Nordic(H(0x006AA7), H(0xFECC00));
        f["fi"] = Nordic(H(0xFFFFFF), H(0x002F6C));
        f["dk"] = Nordic(H(0xC8102E), H(0xFFFFFF));
        f["no"] = Nordic(H(0xBA0C2F), H(0xFFFFFF), H(0x00205B));
        f["is"] = Nordic(H(0x02529C), H(0xFFFFFF), H(0xDC1E35));
        f["jp"] = Disc(H(0xFFFFFF), H(0xBC002D), 0.3f);
        f["bd"] = Disc(H(0x006A4E), H(0xF42A41), 0.3f, 0.45f);
        f["kr"] = [](float u, float v) {
            float du = (u - 0.5f) * 1.5f, dv = v - 0.5f;
            if (du * du + dv * dv < 0.25f * 0.25f) return dv + du * 0.3f < 0 ? H(0xCD2E3A) : H(0x0047A0);
            return H(0xFFFFFF);
        };
        f["ch"] = [](float u, float v) {
            float du = std::fabs(u - 0.5f) * 1.5f, dv = std::fabs(v - 0.5f);
            bool plus = (du < 0.08f && dv < 0.3f) || (dv < 0.08f && du < 0.3f);
            return plus ? H(0xFFFFFF) : H(0xDA291C);
        };
        f["tr"] = [](float u, float v) {
            float x = (u - 0.38f) * 1.5f, y = v - 0.5f;
            float x2 = (u - 0.43f) * 1.5f;
            bool crescent = x * x + y * y < 0.25f * 0.25f && !(x2 * x2 + y * y < 0.2f * 0.2f);
            bool star = StarSd(u, v, 0.6f, 0.5f, 0.11f) < 0;
            return crescent || star ? H(0xFFFFFF) : H(0xE30A17);
        };
        f["cn"] = [](float u, float v) {
            bool big = StarSd(u, v, 0.2f, 0.3f, 0.16f) < 0;
            bool small = StarSd(u, v, 0.38f, 0.14f, 0.05f) < 0 || StarSd(u, v, 0.44f, 0.26f, 0.05f) < 0 ||
                         StarSd(u, v, 0.44f, 0.42f, 0.05f) < 0 || StarSd(u, v, 0.38f, 0.54f, 0.05f) < 0;
            return big || small ? H(0xFFDE00) : H(0xDE2910);
        };
        f["vn"] = [](float u, float v) { return StarSd(u, v, 0.5f, 0.5f, 0.26f) < 0 ? H(0xFFFF00) : H(0xDA251D); };
        f["us"] = [](float u, float v) {
            if (u < 0.42f && v < 0.54f) {
                // Canton with a grid of small stars (dots at this size).
                float gx = std::fmod(u / 0.42f * 6, 1.0f) - 0.5f, gy = std::fmod(v / 0.54f * 5, 1.0f) - 0.5f;
                return gx * gx + gy * gy < 0.06f ? H(0xFFFFFF) : H(0x3C3B6E);
            }
            int stripe = static_cast<int>(v * 13);
            return stripe % 2 == 0 ? H(0xB22234) : H(0xFFFFFF);
        };
        f["gb"] = [](float u, float v) {
            float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;  // -1..1
            float du = std::fabs(x) * 2, dv = std::fabs(y);
            if (du < 0.2f || dv < 0.2f) return H(0xC8102E);
            if (du < 0.34f || dv < 0.34f) return H(0xFFFFFF);
            float d1 = std::fabs(x - y), d2 = std::fabs(x + y);
            if (std::min(d1, d2) < 0.1f) return H(0xC8102E);
            if (std::min(d1, d2) < 0.24f) return H(0xFFFFFF);
            return H(0x012169);
        };
        f["uk"] = f["gb"];
        f["br"] = [](float u, float v) {
            float x = std::fabs(u - 0.5f) / 0.42f, y = std::fabs(v - 0.5f) / 0.4f;
            float du = (u - 0.5f) * 1.5f, dv = v - 0.5f;
            if (du * du + dv * dv < 0.22f * 0.22f) return H(0x002776);
            if (x + y < 1) return H(0xFEDF00);
            return H(0x009C3B);
        };
        f["ca"] = [](float u, float v) {
            if (u < 0.25f || u > 0.75f) return H(0xD52B1E);
            return StarSd(u, v, 0.5f, 0.52f, 0.24f) < 0 ? H(0xD52B1E) : H(0xFFFFFF);
        };
        f["in"] = [](float u, float v) {
            float du = (u - 0.5f) * 1.5f, dv = v - 0.5f;
            float r = std::sqrt(du * du + dv * dv);
            if (r < 0.13f && r > 0.09f) return H(0x06038D);
            if (r < 0.03f) return H(0x06038D);
            return v < 1.0f / 3 ? H(0xFF9933) : v < 2.0f / 3 ? H(0xFFFFFF) : H(0x138808);
        };
        f["mx"] = [](float u, float v) {
            float du = (u - 0.5f) * 1.5f, dv = v - 0.5f;
            if (du * du + dv * dv < 0.11f * 0.11f) return H(0x8C6A2E);
            return u < 1.0f / 3 ? H(0x006847) : u < 2.0f / 3 ? H(0xFFFFFF) : H(0xCE1126);
        };
        f["ar"] = [](float u, float v) {
            float du = (u - 0.5f) * 1.5f, dv = v - 0.5f;
            if (du * du + dv * dv < 0.09f * 0.09f) return H(0xF6B40E);
            return (v < 1.0f / 3 || v > 2.0f / 3) ? H(0x74ACDF) : H(0xFFFFFF);
        };
        f["pt"] = [](float u, float v) {
            float du = (u - 0.4f) * 1.5f, dv = v - 0.5f;
            if (du * du + dv * dv < 0.2f * 0.2f) return H(0xFFE000);
            return u < 0.4f ? H(0x006600) : H(0xFF0000);
        };
        f["gr"] = [](float u, float v) {
            if (u < 0.37f && v < 5.0f / 9) {
                float du = std::fabs(u - 0.185f) * 1.5f, dv = std::fabs(v - 2.5f / 9);
                return (du < 0.06f || dv < 0.06f) ? H(0xFFFFFF) : H(0x0D5EAF);
            }
            return static_cast<int>(v * 9) % 2 == 0 ? H(0x0D5EAF) : H(0xFFFFFF);
        };
        f["ke"] = [](float, float v) {
            if (v < 0.3f) return H(0x1A1A1A);
            if (v < 0.36f || (v > 0.64f && v < 0.7f)) return H(0xFFFFFF);
            if (v < 0.64f) return H(0xBB0000);
            return H(0x006600);
        };
        f["jm"] = [](float u, float v) {
            float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;
            if (std::fabs(x - y) < 0.2f || std::fabs(x + y) < 0.2f) return H(0xFED100);
            return std::fabs(x) > std::fabs(y) ? H(0x1A1A1A) : H(0x009B3A);
        };
        f["au"] = [](float u, float v) {
            if (StarSd(u, v, 0.25f, 0.75f, 0.12f) < 0 || StarSd(u, v, 0.75f, 0.25f, 0.07f) < 0 ||
                StarSd(u, v, 0.8f, 0.7f, 0.07f) < 0 || StarSd(u, v, 0.66f, 0.5f, 0.06f) < 0)
                return H(0xFFFFFF);
            if (u < 0.5f && v < 0.5f) {
                float du = std::fabs(u - 0.25f) * 4, dv = std::fabs(v - 0.25f) * 4;
                if (du < 0.16f || dv < 0.16f) return H(0xE4002B);
                if (du < 0.3f || dv < 0.3f) return H(0xFFFFFF);
            }
            return H(0x012169);
        };
        f["za"] = [](float u, float v) {
            float y = std::fabs(v - 0.5f);
            float edge = u * 0.9f;  // the Y's arms widen to the left
            if (y < 0.1f && u > 0.3f) return H(0x007A4D);
            if (std::fabs(y - (0.5f - edge * 0.55f)) < 0.08f && u < 0.55f) return H(0x007A4D);
            if (u < 0.28f - y * 0.5f) return H(0x1A1A1A);
            return v < 0.5f ? H(0xE03C31) : H(0x001489);
        };
        f["checkered"] = [](float u, float v) {
            int a = static_cast<int>(u * 8), b = static_cast<int>(v * 5);
            return (a + b) % 2 ? H(0x1E2430) : H(0xFFFFFF);
        };
        return f;
    }();
    return flags;
}
}  // namespace

bool PaintFlag(Painter& p, std::string_view code) {
    std::string key(code);
    if (key == "usa") key = "us";
    if (key == "england" || key == "en") key = "gb";
    auto it = Flags().find(key);
    if (it == Flags().end()) return false;
    float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    float m = h * 0.06f;
    Vector2 mn{m, m}, mx{w - m, h - m};
    const ColourAt& at = it->second;
    float r = h * 0.1f;
    // A faint dark rim keeps white flags readable on white cards.
    p.RoundRect(mn - Vector2{2, 2}, mx + Vector2{2, 2}, r + 2, Color(0, 0, 0, 0.25f));
    p.Shape(mn, mx, [mn, mx, r](Vector2 q) { return SdRoundRect(q, mn, mx, r); },
            [&at, mn, mx](Vector2 q) { return at((q.x - mn.x) / (mx.x - mn.x), (q.y - mn.y) / (mx.y - mn.y)); });
    // A soft sheen so they look printed on cloth.
    p.Shape(mn, mx, [mn, mx, r](Vector2 q) { return SdRoundRect(q, mn, mx, r); },
            [mn, mx](Vector2 q) {
                float t = (q.x - mn.x) / (mx.x - mn.x);
                float s = 0.5f + 0.5f * std::sin(t * 6.28318f * 1.2f);
                return Color(1, 1, 1, 0.1f * s);
            });
    return true;
}

}  // namespace desktop
