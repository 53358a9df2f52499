#pragma once

#include "platform/render_d3d8/SD8Types.h"

#include <cstddef>
#include <vector>

// A stack of matrices whose top starts as the identity, made by
// SD8MatrixStack::Create and freed by Release (reference counted, as the
// device's other objects).
class SD8MatrixStack
{
public:
    static SD8Result Create(uint32_t flags, SD8MatrixStack** out);

    unsigned AddRef();
    unsigned Release();

    // Push duplicates the top; Pop drops it (the last matrix stays).
    SD8Result Push();
    SD8Result Pop();
    SD8Result LoadIdentity();
    SD8Result LoadMatrix(const SD8Matrix* m);
    SD8Result MultMatrix(const SD8Matrix* m);
    const SD8Matrix* GetTop() const;
    size_t GetDepth() const { return m_Stack.size(); }

private:
    SD8MatrixStack();
    ~SD8MatrixStack() = default;

    std::vector<SD8Matrix> m_Stack;
    unsigned m_RefCount = 1;
};
