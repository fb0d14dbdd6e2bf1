#pragma once

#include "CommunicationModule/CommunicationWorker.h"

// Creates the worker of one transport type.
class CommunicationWorkerFactory
{
public:
    virtual ~CommunicationWorkerFactory() = default;
    // A new worker, owned by the caller.
    virtual CommunicationWorker* create() = 0;
    virtual CommunicationMode type() = 0;
};

class CommunicationComFactory : public CommunicationWorkerFactory
{
public:
    CommunicationWorker* create() override;
    CommunicationMode type() override { return CommunicationModeCom; }
};

class CommunicationTcpFactory : public CommunicationWorkerFactory
{
public:
    CommunicationWorker* create() override;
    CommunicationMode type() override { return CommunicationModeTcp; }
};
