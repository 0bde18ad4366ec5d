// CList: MFC's doubly linked list, walked by POSITION. A POSITION stays valid
// until its own element is removed.
#pragma once

#include "mfc/CObject.h"
#include "mfc/Position.h"
#include "wince/WinTypes.h"

#include <stdexcept>

// A doubly linked list of separately allocated nodes. A POSITION is simply a node's address cast
// to the handle type. Every insertion goes through InsertBefore or InsertAfter: they fill in the
// new node's neighbours, then Link points those neighbours (or m_head / m_tail) at it. Every
// removal goes through Unlink, which splices the node out and deletes it. A null POSITION, or
// asking an empty list for its head or tail, throws std::out_of_range instead of dereferencing
// null.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node {
        TYPE value;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

public:
    CList() = default;
    // The block size is ignored: each node gets its own allocation.
    explicit CList(INT_PTR /*blockSize*/) {}
    // Frees every node. CObject's deleted copy operations keep two lists from owning the same
    // nodes.
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return NonEmpty(m_head)->value; }
    const TYPE& GetHead() const { return NonEmpty(m_head)->value; }
    TYPE& GetTail() { return NonEmpty(m_tail)->value; }
    const TYPE& GetTail() const { return NonEmpty(m_tail)->value; }

    TYPE RemoveHead()
    {
        Node* node = NonEmpty(m_head);
        // The value is copied out before Unlink deletes the node that holds it.
        TYPE value = node->value;
        Unlink(node);
        return value;
    }
    TYPE RemoveTail()
    {
        Node* node = NonEmpty(m_tail);
        TYPE value = node->value;
        Unlink(node);
        return value;
    }

    // On an empty list the head position is null, so the new node gets null neighbours and Link
    // makes it both head and tail.
    POSITION AddHead(ARG_TYPE value) { return InsertBefore(GetHeadPosition(), value); }
    POSITION AddTail(ARG_TYPE value) { return InsertAfter(GetTailPosition(), value); }
    void AddTail(const CList* other)
    {
        for (POSITION pos = other->GetHeadPosition(); pos;) {
            AddTail(other->GetNext(pos));
        }
    }
    void AddHead(const CList* other)
    {
        // Walks the other list from its tail backwards so its order survives: adding A, B at the
        // head of X gives A, B, X.
        for (POSITION pos = other->GetTailPosition(); pos;) {
            AddHead(other->GetPrev(pos));
        }
    }

    void RemoveAll()
    {
        while (m_head) {
            Unlink(m_head);
        }
    }

    POSITION GetHeadPosition() const { return ToPos(m_head); }
    POSITION GetTailPosition() const { return ToPos(m_tail); }

    // Returns the element at pos and moves pos to the next one; pos is null after the tail, which
    // ends the usual loop.
    TYPE& GetNext(POSITION& pos)
    {
        Node* node = FromPos(pos);
        pos = ToPos(node->next);
        return node->value;
    }
    const TYPE& GetNext(POSITION& pos) const
    {
        Node* node = FromPos(pos);
        pos = ToPos(node->next);
        return node->value;
    }
    TYPE& GetPrev(POSITION& pos)
    {
        Node* node = FromPos(pos);
        pos = ToPos(node->prev);
        return node->value;
    }
    const TYPE& GetPrev(POSITION& pos) const
    {
        Node* node = FromPos(pos);
        pos = ToPos(node->prev);
        return node->value;
    }

    TYPE& GetAt(POSITION pos) { return FromPos(pos)->value; }
    const TYPE& GetAt(POSITION pos) const { return FromPos(pos)->value; }
    void SetAt(POSITION pos, ARG_TYPE value) { FromPos(pos)->value = value; }
    // Only positions of the removed element become invalid; the others stay valid.
    void RemoveAt(POSITION pos) { Unlink(FromPos(pos)); }

    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ARG_TYPE value)
    {
        // With a null pos, at is the head, so the node goes in front of it; on an empty list both
        // neighbours are null.
        Node* at = pos ? FromPos(pos) : m_head;
        Node* node = new Node{value, at ? at->prev : m_tail, at};
        Link(node);
        return ToPos(node);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE value)
    {
        Node* at = pos ? FromPos(pos) : m_tail;
        Node* node = new Node{value, at, at ? at->next : nullptr};
        Link(node);
        return ToPos(node);
    }

    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        // Compares with ==; the search starts just after startAfter, so that element itself is
        // never matched.
        for (Node* node = startAfter ? FromPos(startAfter)->next : m_head; node; node = node->next) {
            if (node->value == value) {
                return ToPos(node);
            }
        }
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const
    {
        // Walks from the head, so the cost grows with the index: index 2 of a three-element list
        // takes two steps and gives the tail.
        if (index < 0 || index >= m_count) {
            return nullptr;
        }
        Node* node = m_head;
        while (index-- > 0) {
            node = node->next;
        }
        return ToPos(node);
    }

private:
    static POSITION ToPos(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPos(POSITION pos)
    {
        if (!pos) {
            throw std::out_of_range("CList: null POSITION");
        }
        return reinterpret_cast<Node*>(pos);
    }
    static Node* NonEmpty(Node* node)
    {
        if (!node) {
            throw std::out_of_range("CList is empty");
        }
        return node;
    }

    // Expects prev and next to be set already; a null neighbour means the node becomes the head or
    // the tail.
    void Link(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node;
        (node->next ? node->next->prev : m_tail) = node;
        ++m_count;
    }
    // Splices the neighbours together, or moves head or tail, then frees the node and lowers the
    // count.
    void Unlink(Node* node)
    {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        --m_count;
        delete node;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};
