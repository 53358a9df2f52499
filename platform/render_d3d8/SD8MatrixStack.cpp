/*
 * Keeps a reference-counted stack of matrices in a vector that holds at least one element from the
 * constructor on, so back() is valid for the calls that edit or read the top.
 */
#include "platform/render_d3d8/SD8MatrixStack.h"

#include "platform/render_d3d8/SD8MatrixMath.h"

SD8MatrixStack::SD8MatrixStack()
{
    m_Stack.resize(1);
    SD8MatrixIdentity(&m_Stack.back());
}

SD8Result SD8MatrixStack::Create(uint32_t flags, SD8MatrixStack** out)
{
    if (out == nullptr || flags != 0)
        return SD8ERR_INVALIDCALL;
    *out = new SD8MatrixStack();
    return SD8_OK;
}

unsigned SD8MatrixStack::AddRef() { return ++m_RefCount; }

unsigned SD8MatrixStack::Release()
{
    // Copied before the delete, after which m_RefCount can no longer be read.
    const unsigned left = --m_RefCount;
    if (left == 0)
        delete this;
    return left;
}

SD8Result SD8MatrixStack::Push()
{
    m_Stack.push_back(m_Stack.back());
    return SD8_OK;
}

SD8Result SD8MatrixStack::Pop()
{
    if (m_Stack.size() > 1)
        m_Stack.pop_back();
    return SD8_OK;
}

SD8Result SD8MatrixStack::LoadIdentity()
{
    SD8MatrixIdentity(&m_Stack.back());
    return SD8_OK;
}

SD8Result SD8MatrixStack::LoadMatrix(const SD8Matrix* m)
{
    m_Stack.back() = *m;
    return SD8_OK;
}

SD8Result SD8MatrixStack::MultMatrix(const SD8Matrix* m)
{
    // m goes on the right, so with row vectors it applies after the present top.
    SD8MatrixMultiply(&m_Stack.back(), &m_Stack.back(), m);
    return SD8_OK;
}

const SD8Matrix* SD8MatrixStack::GetTop() const { return &m_Stack.back(); }
