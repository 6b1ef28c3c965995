/*
 * Builds a tree's root, hangs sequences under it through AddChild, and turns the whole hierarchy
 * into text for the log.
 */
#include "toolkit/bt/KorvelBehaviourTree.h"

#include <vector>

#include "engine/core/Log.h"

std::unique_ptr<KorvelBehaviourTree> KorvelBehaviourTree::CreateTree(std::string name) {
    return std::make_unique<KorvelBehaviourTree>(std::move(name));
}

KorvelSequence& KorvelBehaviourTree::CreateSequence(std::string name) {
    // The downcast holds because AddChild returns the very node just created, which is never null
    // here.
    return static_cast<KorvelSequence&>(*AddChild(KorvelSequence::CreateSequence(std::move(name))));
}

std::string KorvelBehaviourTree::Outline() const {
    std::string text;
    // The cast is needed because NodeLevel holds a non-const pointer; the walk only reads nodes.
    std::vector<NodeLevel> stack{{0, const_cast<KorvelBehaviourTree*>(this)}};
    while (!stack.empty()) {
        const NodeLevel next = stack.back();
        stack.pop_back();
        // The root is level 0 and gets no dash; a leaf inside a sequence gets "--".
        text.append(static_cast<size_t>(next.Level), '-');
        text += next.Node->name;
        text += '\n';
        // Pushed last child first, so the first child comes off the stack next.
        for (auto it = next.Node->children.rbegin(); it != next.Node->children.rend(); ++it) {
            stack.push_back({next.Level + 1, it->get()});
        }
    }
    return text;
}

void KorvelBehaviourTree::Init() {
    engine::Log(Outline());
}
