/*
 * Stores a centre and a size and derives the four edges from them. Each setter goes through Set,
 * which writes one field and recalculates, so the edges that IsInRect reads match the current
 * values.
 */
#pragma once

namespace Brell {

// A rectangle given by its centre and size, with its edges kept ready for containment tests.
class Rect2D {
public:
    Rect2D(float x, float y, float width, float height) : m_X(x), m_Y(y), m_Width(width), m_Height(height)
    {
        UpdateValue();
    }

    float x() const { return m_X; }
    float y() const { return m_Y; }
    float width() const { return m_Width; }
    float height() const { return m_Height; }
    void SetX(float x) { Set(m_X, x); }
    void SetY(float y) { Set(m_Y, y); }
    void SetWidth(float width) { Set(m_Width, width); }
    void SetHeight(float height) { Set(m_Height, height); }

    float xMin() const { return m_MinX; }
    float xMax() const { return m_MaxX; }
    float yMin() const { return m_MinY; }
    float yMax() const { return m_MaxY; }

    // The edges belong to the rectangle.
    bool IsInRect(float x, float y) const { return m_MinX <= x && x <= m_MaxX && m_MinY <= y && y <= m_MaxY; }

    // Half the size goes to either side of the centre: x 10 and width 4 give 8 to 12. A negative
    // size puts the minimum above the maximum, and then no point is inside.
    void UpdateValue()
    {
        m_MinX = m_X - m_Width / 2;
        m_MinY = m_Y - m_Height / 2;
        m_MaxX = m_X + m_Width / 2;
        m_MaxY = m_Y + m_Height / 2;
    }

private:
    void Set(float& field, float value)
    {
        field = value;
        UpdateValue();
    }

    float m_X, m_Y, m_Width, m_Height;
    float m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
};

} // namespace Brell
