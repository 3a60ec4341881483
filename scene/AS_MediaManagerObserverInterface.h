#pragma once

struct AS_MediaManagerUpdateData;

// Observer of a project's media manager (the template library's tree).
class AS_MediaManagerObserverInterface {
public:
    virtual ~AS_MediaManagerObserverInterface() = default;
    virtual void Update(const AS_MediaManagerUpdateData& data) = 0;

protected:
    AS_MediaManagerObserverInterface() = default;
    AS_MediaManagerObserverInterface(const AS_MediaManagerObserverInterface&) = default;
    AS_MediaManagerObserverInterface& operator=(const AS_MediaManagerObserverInterface&) = default;
};
