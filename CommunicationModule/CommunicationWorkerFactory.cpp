/*
 * Maps each transport type to its worker class; each create() returns a new worker that the caller
 * owns and must delete.
 */
#include "CommunicationModule/CommunicationWorkerFactory.h"

#include "CommunicationModule/CommunicationComWorker.h"
#include "CommunicationModule/CommunicationTcpWorker.h"

CommunicationWorker* CommunicationComFactory::create()
{
    return new CommunicationComWorker;
}

CommunicationWorker* CommunicationTcpFactory::create()
{
    return new CommunicationTcpWorker;
}
